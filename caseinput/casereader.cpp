/*
 * Decodes the case file's lines and numbers into the CaseData record it shares with its caller.
 * Calls must follow the file: the case count once, then for each case title, header, startCase,
 * the variable lines from 1 up, and the sets. The header comes before startCase because it
 * supplies the number of rows, and the variable lines come before the sets because their factors
 * decide whether nominal 1 is derived.
 */
#include "caseinput/casereader.h"

#include <cmath>
#include <cstdint>

#include "caseinput/casefilewarnings.h"
#include "caseinput/factoredsum.h"
#include "caseinput/headercounts.h"
#include "caseinput/linesplitter.h"
#include "caseinput/round3.h"
#include "textlayer/filetable.h"
#include "textlayer/numbertext.h"

namespace {

// A name as the report shows it: lower-cased, first character upper-cased
// (DEAD and dead both give Dead).
Text casedName(const Text& field) {
    Text name = lowerCase(field);
    overwriteText(name, 1, 1, upperCase(substring(name, 1, 1)));
    return name;
}

}  // namespace

CaseReader::CaseReader(FileTable& files, int fileNumber, CaseData& data, PassKind pass)
    : files_(files), fileNumber_(fileNumber), data_(data), pass_(pass) {}

bool CaseReader::foundNothingLeft() const { return files_.foundNothingLeft(fileNumber_); }

float CaseReader::readCaseCount() {
    caseCount_ = toSingle(files_.readNumberField(fileNumber_));
    return caseCount_;
}

void CaseReader::readTitle() {
    // The number advances only while warnings are attached, so warnTo has to come before the first
    // title for the messages to number cases from 1.
    if (warnings_) warnings_->caseBegins(++caseNumber_, caseCount_);
    data_.caseTitle = std::make_shared<const Text>();  // the last title is let go first, so a long one is not held twice
    data_.caseTitle = std::make_shared<const Text>(files_.readLine(fileNumber_));
}

void CaseReader::readHeader() {
    if (warnings_) warnings_->lineBegins();
    splitLine(files_, fileNumber_, data_.field);
    const Fields& field = data_.field;
    data_.modeWord = upperCase(field[1]);
    // Only the first six characters decide, and every other word, an empty one included, makes a
    // DESIGN case.
    data_.mode = textEquals(substring(data_.modeWord, 1, 6), "ANALYS") ? kAnalysis : kDesign;
    if (warnings_) warnings_->modeWord(data_.modeWord);
    const HeaderCounts counts = decodeHeaderCounts(field, warnings_);
    data_.varCount = counts.varCount;
    data_.typeCode = counts.typeCode;
    // A DESIGN case overrides the type code of its header line, so field 3 has effect only in
    // ANALYSIS cases.
    if (data_.mode == kDesign) data_.typeCode = kCalibrationType;
    data_.setCount = counts.setCount;
    data_.targetBeta = toSingle(textToNumber(field[5]));
    // The negated test also catches NaN: a target of 0, -1 or NaN becomes 3.0.
    if (!(data_.targetBeta > 0.0f)) data_.targetBeta = 3.0f;
    // readSet counts up from here to recognise the case's last set.
    setsRead_ = 0;
}

void CaseReader::startCase() {
    // The rows must exist before the signs are set; the loop then covers every slot held, not just
    // those up to varCount.
    data_.ensureSlots(data_.varCount);
    data_.sign[1] = 1.0f;
    for (std::size_t slot = 2; slot < data_.sign.size(); ++slot) data_.sign[slot] = -1.0f;
    data_.factorsGiven = true;
}

VariableLine CaseReader::readVariableLine(int i) {
    std::size_t slot = static_cast<std::size_t>(i);
    if (warnings_) warnings_->lineBegins();
    VariableLine line;
    if (recordFactorFields_) {
        // Taken before splitLine, which moves the file past the line. With the line at offset 120
        // and field 5 at index 30, factorOffset becomes 150.
        const std::int64_t lineStart = files_.inputOffset(fileNumber_);
        FieldStarts starts{};
        splitLine(files_, fileNumber_, data_.field, &starts);
        line.factorLength = data_.field[5].size();
        if (lineStart >= 0 && line.factorLength > 0)
            line.factorOffset = lineStart + static_cast<std::int64_t>(starts[5]);
    } else {
        splitLine(files_, fileNumber_, data_.field);
    }
    line.name = casedName(data_.field[1]);
    Text word = upperCase(data_.field[2]);
    line.bias = roundedField(3);
    line.cov = roundedField(4);
    line.partialFactor = roundedField(5);

    // Factor, sign and factorsGiven are kept in both passes: the type code 7
    // derivation of the echo needs them.
    data_.partialFactor[slot] = line.partialFactor;
    // A factor that is 0 after rounding counts as not given, and one such variable switches the
    // derivation off for the whole case.
    if (line.partialFactor == 0.0f) data_.factorsGiven = false;
    // A negative factor turns the slot's -1 from startCase into +1; slot 1 is +1 already.
    if (line.partialFactor < 0.0f) data_.sign[slot] = 1.0f;

    if (pass_ == PassKind::echo) {
        line.distWord = textEquals(word, "GAMMA") ? Text("GAMMMA") : word;
        return line;
    }
    // Has to precede the next statement, which copies the name that decodeDistribution stores in
    // the slot.
    decodeDistribution(word, slot);
    line.distWord = data_.distName[slot];
    data_.varName[slot] = line.name;
    data_.nameField[slot] = data_.field[1];
    data_.distField[slot] = data_.field[2];
    data_.bias[slot] = line.bias;
    data_.cov[slot] = line.cov;
    return line;
}

void CaseReader::readSet() {
    for (int i = 1; i <= data_.varCount; ++i) {
        extended value = files_.readNumberField(fileNumber_);
        // The sign is dropped before rounding, so -12.5 is stored as 12.5.
        data_.nominal[static_cast<std::size_t>(i)] = rounded_(toSingle(std::fabs(value)));
    }
    // Done after the loop because the derivation needs the nominals of variables 2 and up. The
    // file's own value for variable 1 is still read, which keeps the following values in step.
    if (derivesNominal(data_)) data_.nominal[1] = derivedResistance(data_);
    // The count equals setCount just once, at the last set; with a set count of 0 this is not
    // reached.
    if (warnings_ && ++setsRead_ == data_.setCount) warnings_->caseValuesEnded();
}

// factorsGiven also keeps a zero factor of variable 1 from becoming the divisor in
// derivedResistance.
bool derivesNominal(const CaseData& data) { return data.typeCode == kDerivedResistanceType && data.factorsGiven; }

float CaseReader::roundedField(int k) {
    return rounded_(toSingle(textToNumber(data_.field[static_cast<std::size_t>(k)])));
}

// Every test the upper-cased word passes overwrites the code of the tests
// before it, so LOGNORMAL ends as 2; a word that passes none leaves the slot's
// code as an earlier case left it. A word containing "GAMMA" is named "GAMMMA".
void CaseReader::decodeDistribution(const Text& word, std::size_t slot) {
    struct Test {
        const char* contains;
        std::int16_t code;
    };
    // The order matters, as the last match wins. GAMMMA needs its own row because its three Ms
    // mean it does not contain GAMMA.
    static const Test tests[] = {{"NORMAL", kNormal}, {"LOGNOR", kLognormal}, {"GAMMMA", kGamma},
                                 {"GAMMA", kGamma},   {"GUMBEL", kGumbel},    {"FRECHE", kFrechet},
                                 {"WEIBUL", kWeibull}};
    data_.distName[slot] = word;
    bool selected = false;
    for (const Test& test : tests) {
        if (findText(1, word, test.contains) == 0) continue;
        data_.distCode[slot] = test.code;
        selected = true;
    }
    // With no match distCode is untouched, so the code passed on is the one the variable will be
    // solved with.
    if (warnings_ && !selected) warnings_->unknownDistribution(static_cast<int>(slot), word, data_.distCode[slot]);
    if (findText(1, word, "GAMMA") > 0) data_.distName[slot] = "GAMMMA";
}
