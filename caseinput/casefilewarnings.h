#pragma once
// The warnings about a case file that reads without error but likely not as
// its writer meant: line ends that are no line ends, a byte-order mark, mode
// and distribution words that select nothing, counts that read as other
// 16-bit numbers, and a case whose last value does not end its line or bytes
// after the last case. The reading itself does
// not change: the user is told what was taken instead.
#include <cstdint>

#include "runtime/runwarnings.h"
#include "textlayer/extended.h"
#include "textlayer/textops.h"

class FileTable;

// What a scan of a case file's bytes (up to a byte 26) found.
struct LineEndScan {
    bool byteOrderMark = false;     // the file begins with EF BB BF
    std::int64_t loneLineFeeds = 0;  // 10 not right after 13
    std::int64_t firstLoneLine = 0;  // the line (lines end at 13) of the first
    std::int64_t linesEnded = 0;     // the 13 bytes
    std::int64_t longestLine = 0;    // the bytes of the longest line, its line end left out

    // Line feeds and no 13 at all: the whole file reads as one line.
    bool onlyLineFeeds() const { return loneLineFeeds > 0 && linesEnded == 0; }
};

// Scans the case file the run holds open under the number, through reads at
// positions of their own, so its lines are still read from its start; an
// unreadable file gives an empty scan.
LineEndScan scanLineEnds(FileTable& files, int fileNumber);

class CaseFileWarnings {
public:
    CaseFileWarnings(RunWarnings& warnings, FileTable& files, int fileNumber, const Text& fileName)
        : warnings_(warnings), files_(files), fileNumber_(fileNumber), fileName_(fileName) {}

    // The file's line ends and byte-order mark, from a scan of its bytes.
    void fileScanned(const LineEndScan& scan);

    // Before a case's title is read: the number of the case and of the cases.
    void caseBegins(std::int64_t caseNumber, double caseCount);
    // Where a header or variable line or a count is about to be read, for
    // the warnings on it.
    void lineBegins();
    void modeWord(const Text& word);
    // A distribution word that selected no code: the slot keeps keptCode, 0
    // when no earlier case set it.
    void unknownDistribution(int variable, const Text& word, int keptCode);
    // A count read as a 16-bit number: told where the number, rounded, is not
    // the count (32,768 or more in size). `what` names the count ("set"),
    // `none` says what a count below 1 means ("no set is run"). A header's
    // counts, and a case count at the start of the file, after lineBegins.
    void headerCount(const char* what, extended number, std::int16_t count, const char* none);
    void caseCount(extended number, std::int16_t count);
    // After the last value of a case's last set.
    void caseValuesEnded();
    // After the last announced case, when the file had data for all of it.
    void casesEnded();

private:
    Text where(std::int64_t line) const;
    void countRead(const Text& place, const char* what, extended number, std::int16_t count, const char* none);
    void warn(const Text& kind, const Text& message) { warnings_.warn(kind, message); }

    RunWarnings& warnings_;
    FileTable& files_;
    int fileNumber_;
    Text fileName_;
    std::int64_t caseNumber_ = 0;
    double caseCount_ = 0;
    std::int64_t line_ = 0;
};
