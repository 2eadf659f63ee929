/*
 * Compares what a case file holds with what the reader made of it and words a warning where the
 * two differ; reading results are left as they are. scanLineEnds walks the raw bytes in blocks,
 * and fileScanned reports its findings. The other methods follow the reader: caseBegins and
 * lineBegins store the place first, and the later calls build their message prefix from it.
 */
#include "caseinput/casefilewarnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "caseinput/distributioncodes.h"
#include "runtime/startup.h"
#include "textlayer/filetable.h"

namespace {

// A whole number in full up to 15 digits, beyond that in exponent form.
Text wholeNumber(extended value) {
    // The precision of 15 sets where the exponent form starts: 999999999999999 is written in full,
    // 1000000000000000 as 1e+15.
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.15Lg", value);
    return Text(text, static_cast<std::size_t>(length));
}

// compare cuts the range at the end of the text, so a word shorter than start is simply unequal:
// ANALY does not begin with ANALYS.
bool beginsWith(const Text& text, const char* start) { return text.compare(0, Text(start).size(), start) == 0; }

// Adds the bytes of one block to the scan; previous is the byte before them
// and line the bytes of the line under way.
void scanBlock(LineEndScan& scan, const unsigned char* bytes, std::size_t count, int& previous, std::int64_t& line,
               bool& ended) {
    for (std::size_t i = 0; i < count; ++i) {
        const int b = bytes[i];
        if (b == 26) {
            ended = true;
            return;
        }
        // Since previous outlives the block, a CR that ends one block still pairs with an LF that
        // opens the next.
        if (b == '\n' && previous != '\r') {
            if (scan.loneLineFeeds++ == 0) scan.firstLoneLine = scan.linesEnded + 1;
        }
        if (b == '\r') {
            ++scan.linesEnded;
            // The LF of a CR LF pair adds nothing to a length, but a lone LF does: "c d LF e"
            // without its blanks is a line of 4. The maximum is raised at each byte, so a last
            // line without CR counts too.
            line = 0;
        } else if (b != '\n' || previous != '\r') {
            scan.longestLine = std::max(scan.longestLine, ++line);
        }
        previous = b;
    }
}

}  // namespace

LineEndScan scanLineEnds(FileTable& files, int fileNumber) {
    LineEndScan scan;
    unsigned char block[65536];
    // No byte has the value -1, so an LF at the very start of the file counts as lone.
    int previous = -1;
    std::int64_t line = 0;
    bool ended = false;
    std::int64_t offset = 0;
    for (std::size_t n; !ended && (n = files.readInputAt(fileNumber, offset, block, sizeof block)) > 0;) {
        // A byte-order mark can stand only at offset 0; the test of n keeps a shorter file from
        // being judged by unset bytes of the block.
        if (offset == 0) scan.byteOrderMark = n >= 3 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF;
        offset += static_cast<std::int64_t>(n);
        scanBlock(scan, block, n, previous, line, ended);
    }
    return scan;
}

void CaseFileWarnings::fileScanned(const LineEndScan& scan) {
    if (scan.byteOrderMark)
        warn("byte-order marks", "case file " + quoted(fileName_) +
                                     " begins with a UTF-8 byte-order mark, which is read as part of the case count;"
                                     " save the file without it");
    if (scan.loneLineFeeds > 0)
        warn("lone line feeds",
             "case file " + quoted(fileName_) + " holds " + std::to_string(scan.loneLineFeeds) +
                 " LF without CR before it, the first in line " + std::to_string(scan.firstLoneLine) +
                 ": lines end at CR, never at a lone LF, so these are read as blanks or as part of a line;"
                 " convert the file with sed 's/$/\\r/' or unix2dos");
}

void CaseFileWarnings::caseBegins(std::int64_t caseNumber, double caseCount) {
    caseNumber_ = caseNumber;
    caseCount_ = caseCount;
}

// Must run before the line is read, because reading moves the file's line number on while the
// warnings come after decoding.
void CaseFileWarnings::lineBegins() { line_ = files_.lineNumber(fileNumber_); }

void CaseFileWarnings::modeWord(const Text& word) {
    // The comparison is case-sensitive, so the caller passes the word upper-cased. An empty word
    // is let pass without a warning.
    if (word.empty() || beginsWith(word, "ANALYS") || beginsWith(word, "DESIG")) return;
    warn("mode words", where(line_) + "mode word " + quoted(word) + " begins with neither ANALYS nor DESIG;"
                                      " DESIGN was taken");
}

// keptCode 0 lies outside the named codes, so the message says NORMAL and leaves out the remark on
// an earlier case; keptCode 2 gives "LOGNORMAL, kept from an earlier case".
void CaseFileWarnings::unknownDistribution(int variable, const Text& word, int keptCode) {
    if (word.empty()) return;
    warn("distribution words", where(line_) + "distribution word " + quoted(word) + " of variable " +
                                   std::to_string(variable) + " selects no distribution; the variable is solved as " +
                                   solvedDistributionName(keptCode) +
                                   (keptCode == 0 ? "" : ", kept from an earlier case"));
}

void CaseFileWarnings::headerCount(const char* what, extended number, std::int16_t count, const char* none) {
    countRead(where(line_), what, number, count, none);
}

// The case count is read before any case begins, so the place is built here without the case
// number that where would add.
void CaseFileWarnings::caseCount(extended number, std::int16_t count) {
    countRead("case file " + quoted(fileName_) + ", line " + std::to_string(line_) + ": ",
                "case", number, count, "no case is run");
}

void CaseFileWarnings::countRead(const Text& place, const char* what, extended number, std::int16_t count,
                                 const char* none) {
    // Rounding first keeps fractions quiet: 2.4 with a count of 2 raises no warning, while 40000
    // can equal no 16-bit count and does. Infinite and NaN values are passed over.
    const extended whole = std::rint(number);
    if (!std::isfinite(whole) || whole == count) return;
    warn("counts", place + "the " + what + " count " + wholeNumber(whole) + " reads as " + std::to_string(count) +
                       (count < 1 ? ": " + Text(none) : Text()));
}

void CaseFileWarnings::caseValuesEnded() {
    if (files_.atLineStart(fileNumber_) || files_.foundNothingLeft(fileNumber_)) return;
    // The line is asked for afresh, since line_ still holds the last header or variable line and
    // the set values were read after it.
    const std::int64_t line = files_.lineNumber(fileNumber_);
    // The same comparison as the pass's case loop: with a count of 2.5, case 2 is the last because
    // 3 exceeds 2.5. The negated form makes a NaN count give last as well.
    const bool last = !(static_cast<double>(caseNumber_ + 1) <= caseCount_);
    warn("case ends", where(line) + "the case's last value does not end its line; the rest of line " +
                          std::to_string(line) +
                          (last ? Text(" is left unread") : " becomes the title of the next case") +
                          " (a set short or long by a value shifts every value after it)");
}

void CaseFileWarnings::casesEnded() {
    if (files_.foundNothingLeft(fileNumber_)) return;
    const std::int64_t line = files_.restNonBlankLine(fileNumber_);
    // A 0 here means there is no line to name, and no warning is given.
    if (line == 0) return;
    warn("bytes after the last case", "case file " + quoted(fileName_) + ", line " + std::to_string(line) +
                                          ": bytes stand after the last case that the case count announces;"
                                          " they are left unread");
}

Text CaseFileWarnings::where(std::int64_t line) const {
    return "case file " + quoted(fileName_) + ", case " + std::to_string(caseNumber_) + ", line " +
           std::to_string(line) + ": ";
}
