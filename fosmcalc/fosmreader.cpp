#include "fosmcalc/fosmreader.h"

#include "caseinput/casefilewarnings.h"
#include "caseinput/headercounts.h"
#include "caseinput/linesplitter.h"
#include "fosmcalc/countrange.h"
#include "textlayer/count16.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"

namespace fosm {

void readCaseCount(FileTable& files, FosmRecord& record, CaseFileWarnings& warnings) {
    warnings.lineBegins();
    const extended cases = files.readNumberField(kCaseFile);
    record.caseCount = toCount16(cases);
    warnings.caseCount(cases, record.caseCount);
}

void readCaseHead(FileTable& files, FosmRecord& record, CaseFileWarnings& warnings) {
    files.readLine(kCaseFile);  // the case title: fosmcalc writes no echo

    // Header: field 1 (mode word) and field 5 (target BETA) are not used, so a
    // type code 7 takes effect in DESIGN cases too.
    Fields field;
    warnings.lineBegins();
    splitLine(files, kCaseFile, field);
    const HeaderCounts counts = decodeHeaderCounts(field, &warnings);
    record.varCount = counts.varCount;
    record.typeCode = counts.typeCode;
    record.setCount = counts.setCount;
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
