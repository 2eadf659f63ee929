#include "fosm/fosmreader.h"

#include "caseinput/linesplitter.h"
#include "fosm/countrange.h"
#include "textlayer/count16.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"

namespace fosm {

void readCaseCount(FileTable& files, FosmRecord& record) {
    record.caseCount = toCount16(files.readNumberField(kCaseFile));
}

void readCaseHead(FileTable& files, FosmRecord& record) {
    files.readLine(kCaseFile);  // the case title: fosmcalc writes no echo

    // Header: field 1 (mode word) and field 5 (target BETA) are not used, so a
    // type code 7 takes effect in DESIGN cases too.
    Fields field;
    splitLine(files, kCaseFile, field);
    record.varCount = toCount16(textToNumber(field[2]));
    record.typeCode = toCount16(textToNumber(field[3]));
    record.setCount = toCount16(textToNumber(field[4]));
    record.ensureSlots(record.varCount);

    // Variable lines: fields 1 (name) and 2 (distribution word) are not used.
    for (std::int16_t j : countRange(1, record.varCount)) {
        splitLine(files, kCaseFile, field);
        record.bias[j] = toSingle(textToNumber(field[3]));
        record.cov[j] = toSingle(textToNumber(field[4]));
        record.partialFactor[j] = toSingle(textToNumber(field[5]));
    }
}

void readSet(FileTable& files, FosmRecord& record) {
    for (std::int16_t j : countRange(1, record.varCount))
        record.nominal[j] = toSingle(files.readNumberField(kCaseFile));
}

}  // namespace fosm
