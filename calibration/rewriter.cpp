/*
 * Produces the calibrated file as a stream, copying the source and swapping in new text at
 * recorded offsets. factorReplacements() turns the plan into a list of fields, and
 * copyWithReplacements() alternates between copying up to a field and writing its text. The list
 * must ascend by offset without overlaps, because the copy keeps a single position that is meant
 * to move only forward.
 */
#include "calibration/rewriter.h"

#include <algorithm>

namespace calibration {

namespace {

constexpr std::size_t kCopyBlock = 1 << 16;

// Copies the source's bytes from `from` up to `to` (to the end when to is
// negative); false once the source has ended.
bool copyRange(const ReadBytes& read, const WriteText& write, std::int64_t from, std::int64_t to) {
    std::vector<unsigned char> block(kCopyBlock);
    // A range of 70000 bytes takes reads of 65536 and 4464 when each is filled; a short read just
    // moves from by what came. An empty range succeeds without reading.
    while (to < 0 || from < to) {
        std::size_t want = kCopyBlock;
        if (to >= 0) want = std::min<std::size_t>(want, static_cast<std::size_t>(to - from));
        const std::size_t got = read(from, block.data(), want);
        if (got == 0) return false;
        write(Text(reinterpret_cast<const char*>(block.data()), got));
        from += static_cast<std::int64_t>(got);
    }
    return true;
}

}  // namespace

std::vector<FieldReplacement> factorReplacements(const Study& study, const FactorPlan& plan,
                                                 const std::vector<FactorResult>& factors) {
    std::vector<FieldReplacement> replacements;
    for (std::size_t c = 0; c < study.cases.size(); ++c) {
        const std::vector<StudyVariable>& variables = study.cases[c].variables;
        for (std::size_t i = 0; i < variables.size(); ++i) {
            const int k = plan.freeIndex[c][i];
            // An offset below 0 means that no field was recorded, so there is nothing to replace.
            if (k < 0 || variables[i].factorOffset < 0) continue;
            replacements.push_back({variables[i].factorOffset, variables[i].factorLength,
                                    factors[static_cast<std::size_t>(k)].roundedText});
        }
    }
    return replacements;
}

void copyWithReplacements(const ReadBytes& read, const WriteText& write,
                          const std::vector<FieldReplacement>& replacements) {
    std::int64_t at = 0;
    for (const FieldReplacement& replacement : replacements) {
        if (!copyRange(read, write, at, replacement.offset)) return;
        write(replacement.text);
        // Resumes after the old field, whose length may differ from the new text's: offset 40 and
        // length 5 continue at 45.
        at = replacement.offset + static_cast<std::int64_t>(replacement.length);
    }
    copyRange(read, write, at, -1);
}

}  // namespace calibration
