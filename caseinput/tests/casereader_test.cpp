#include "caseinput/casereader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runsupport.h"
#include "textlayer/filetable.h"

namespace {

// A case file holding the given bytes, in a folder of its own, open as file
// 3 and read through a CaseReader of the given pass.
struct CaseFile {
    explicit CaseFile(const std::string& bytes, PassKind pass = PassKind::analysis)
        : reader(files, 3, data, pass) {
        const std::string name = folder.path("case.txt");
        writeBytes(name, bytes);
        EXPECT_TRUE(files.openInput(name, 3));
    }
    RunFolder folder;
    FileTable files;
    CaseData data;
    CaseReader reader;
};

using Nominals = std::vector<float>;

// Reads one whole case from the reader's position, in the driver's order;
// gives the nominal values of each set and keeps the decoded variable lines.
std::vector<Nominals> readOneCase(CaseReader& reader, std::vector<VariableLine>* lines = nullptr) {
    reader.readTitle();
    reader.readHeader();
    reader.startCase();
    CaseData& data = reader.data();
    for (int i = 1; i <= data.varCount; ++i) {
        VariableLine line = reader.readVariableLine(i);
        if (lines) lines->push_back(line);
    }
    std::vector<Nominals> sets;
    for (int s = 1; s <= data.setCount; ++s) {
        reader.readSet();
        sets.emplace_back(data.nominal.begin() + 1, data.nominal.begin() + 1 + data.varCount);
    }
    return sets;
}

// The two-case worked example of the case file format.
const char* const kWorkedExample =
    "2\r\n"
    "Beam B1 - dead and live load\r\n"
    "ANALYSIS 3 1 2 3.5\r\n"
    "Resistance LOGNOR 1.10 0.10 0.90\r\n"
    "Dead NORMAL 1.05 0.10 1.20\r\n"
    "live gumbel 1.00 0.25 1.60\r\n"
    "1.0 0.3 0.7\r\n"
    "1.0,0.5,0.5\r\n"
    "Beam B1 - resistance from the factors\r\n"
    "ANALYSIS 3 7 1 0\r\n"
    "Resistance LOGNOR 1.10 0.10 0.90\r\n"
    "Dead NORMAL 1.05 0.10 1.20\r\n"
    "Live GUMBEL 1.00 0.25 1.60\r\n"
    "-5 0.3\r\n"
    "0.7\r\n";

void expectVariables(const CaseData& d) {
    const char* names[] = {"", "Resistance", "Dead", "Live"};
    const char* words[] = {"", "LOGNOR", "NORMAL", "GUMBEL"};
    const std::int16_t codes[] = {0, 2, 1, 4};
    const float bias[] = {0, 1.1f, 1.05f, 1.0f}, cov[] = {0, 0.1f, 0.1f, 0.25f};
    const float factors[] = {0, 0.9f, 1.2f, 1.6f}, signs[] = {0, 1, -1, -1};
    for (std::size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(d.varName[i], names[i]) << i;
        EXPECT_EQ(d.distName[i], words[i]) << i;
        EXPECT_EQ(d.distCode[i], codes[i]) << i;
        EXPECT_EQ(d.bias[i], bias[i]) << i;
        EXPECT_EQ(d.cov[i], cov[i]) << i;
        EXPECT_EQ(d.partialFactor[i], factors[i]) << i;
        EXPECT_EQ(d.sign[i], signs[i]) << i;
    }
    EXPECT_TRUE(d.factorsGiven);
}

TEST(CaseReader, DecodesTheWorkedExample) {
    CaseFile file(kWorkedExample);
    const CaseData& d = file.data;
    EXPECT_EQ(file.reader.readCaseCount(), 2.0f);

    std::vector<Nominals> sets = readOneCase(file.reader);
    EXPECT_EQ(*d.caseTitle, "Beam B1 - dead and live load");
    EXPECT_EQ(d.modeWord, "ANALYSIS");
    EXPECT_EQ(d.mode, 1);
    EXPECT_EQ(d.varCount, 3);
    EXPECT_EQ(d.typeCode, 1);
    EXPECT_EQ(d.setCount, 2);
    EXPECT_EQ(d.targetBeta, 3.5f);
    expectVariables(d);
    EXPECT_EQ(sets, (std::vector<Nominals>{{1.0f, 0.3f, 0.7f}, {1.0f, 0.5f, 0.5f}}));

    sets = readOneCase(file.reader);
    EXPECT_EQ(*d.caseTitle, "Beam B1 - resistance from the factors");
    EXPECT_EQ(d.mode, 1);
    EXPECT_EQ(d.typeCode, 7);
    EXPECT_EQ(d.setCount, 1);
    EXPECT_EQ(d.targetBeta, 3.0f);
    expectVariables(d);
    // Read as 5, 0.3, 0.7; then nominal(1) = round3((0.3 * 1.2 + 0.7 * 1.6) / 0.9).
    EXPECT_EQ(sets, (std::vector<Nominals>{{1.644f, 0.3f, 0.7f}}));
    EXPECT_FALSE(file.reader.foundNothingLeft());
}

// The echo pass consumes the file alike and keeps factors, signs and the
// derived nominal(1), but leaves names, words, codes, bias and C.O.V. alone.
TEST(CaseReader, EchoPassKeepsOnlyWhatTheDerivationNeeds) {
    CaseFile file(kWorkedExample, PassKind::echo);
    const CaseData& d = file.data;
    file.reader.readCaseCount();
    readOneCase(file.reader);
    std::vector<VariableLine> lines;
    std::vector<Nominals> sets = readOneCase(file.reader, &lines);
    EXPECT_EQ(sets, (std::vector<Nominals>{{1.644f, 0.3f, 0.7f}}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].name, "Resistance");
    EXPECT_EQ(lines[2].distWord, "GUMBEL");
    EXPECT_EQ(lines[1].bias, 1.05f);
    EXPECT_EQ(lines[2].partialFactor, 1.6f);
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(d.varName[i], "") << i;
        EXPECT_EQ(d.distName[i], "") << i;
        EXPECT_EQ(d.distCode[i], 0) << i;
        EXPECT_EQ(d.bias[i], 0.0f) << i;
        EXPECT_EQ(d.cov[i], 0.0f) << i;
    }
    EXPECT_EQ(d.partialFactor[3], 1.6f);
    EXPECT_TRUE(d.factorsGiven);
}

struct HeaderCase {
    const char* line;
    std::int16_t mode, varCount, typeCode, setCount;
    float targetBeta;
};

TEST(CaseReader, HeaderLines) {
    const HeaderCase cases[] = {
        {"analysis 2 7 1 2.5", 1, 2, 7, 1, 2.5f},
        {"Analyse 2 1 1", 1, 2, 1, 1, 3.0f},           // no fifth field
        {"ANALYSIS-RUN 1 1 1 0", 1, 1, 1, 1, 3.0f},    // 0 is no target
        {"DESIGN 3 7 2 3.5", 2, 3, 1, 2, 3.5f},        // DESIGN forces type code 1
        {"ANALYZE 3 7 1 -2", 2, 3, 1, 1, 3.0f},        // not "ANALYS": DESIGN
        {"X 1 1 1", 2, 1, 1, 1, 3.0f},
        {"", 2, 0, 1, 0, 3.0f},
        {"ANALYS 2.5 1 3.5 abc", 1, 2, 1, 4, 3.0f},    // counts round half to even
        {"ANALYSIS -1 1 65538 1E-50", 1, -1, 1, 2, 3.0f},  // modulo 65536; a target that is 0 as a single
        {"  ANALYSIS   3\t1 2  ", 1, 3, 2, 0, 3.0f},  // "3\t1" is one field, read as 3
    };
    for (const HeaderCase& c : cases) {
        CaseFile file(std::string(c.line) + "\r\n");
        file.reader.readHeader();
        const CaseData& d = file.data;
        EXPECT_EQ(d.mode, c.mode) << c.line;
        EXPECT_EQ(d.varCount, c.varCount) << c.line;
        EXPECT_EQ(d.typeCode, c.typeCode) << c.line;
        EXPECT_EQ(d.setCount, c.setCount) << c.line;
        EXPECT_EQ(d.targetBeta, c.targetBeta) << c.line;
    }
}

struct VariableCase {
    const char* line;
    const char* name;
    const char* distName;  // analysis pass
    std::int16_t distCode;  // analysis pass; the slot starts with code 5
    const char* echoWord;
    float bias, cov, partialFactor;
    bool factorsGiven;
    float sign;  // of slot 2, which starts at -1
};

TEST(CaseReader, VariableLines) {
    const VariableCase cases[] = {
        {"Resistance LOGNORMAL 1.1 0.1 0.9", "Resistance", "LOGNORMAL", 2, "LOGNORMAL", 1.1f, 0.1f, 0.9f, true, -1},
        {"DEAD gamma 1 0.25 1.2", "Dead", "GAMMMA", 3, "GAMMMA", 1, 0.25f, 1.2f, true, -1},
        {"x Gamma2 1 0.25 1.2", "X", "GAMMMA", 3, "GAMMA2", 1, 0.25f, 1.2f, true, -1},
        {"y GAMMMA 1 0.25 1.2", "Y", "GAMMMA", 3, "GAMMMA", 1, 0.25f, 1.2f, true, -1},
        {"z EXPONENTIAL 1 1 1", "Z", "EXPONENTIAL", 5, "EXPONENTIAL", 1, 1, 1, true, -1},  // code kept
        {"snow gumbel 1 0.2 1.5", "Snow", "GUMBEL", 4, "GUMBEL", 1, 0.2f, 1.5f, true, -1},
        {"wind FRECHET 1 0.2 1.5", "Wind", "FRECHET", 5, "FRECHET", 1, 0.2f, 1.5f, true, -1},
        {"r WEIBULL 1 0.2 1.5", "R", "WEIBULL", 6, "WEIBULL", 1, 0.2f, 1.5f, true, -1},
        {"a NORMAL 1.23456 -2.5 0.0005", "A", "NORMAL", 1, "NORMAL", 1.235f, -2.5f, 0.001f, true, -1},
        {"b NORMAL 2.0015 123.456 0.0004", "B", "NORMAL", 1, "NORMAL", 2.001f, 123.456f, 0, false, -1},
        {"c NORMAL 1 0.1 -0.9", "C", "NORMAL", 1, "NORMAL", 1, 0.1f, -0.9f, true, 1},
        {"d NORMAL 1 0.1 -0.0004", "D", "NORMAL", 1, "NORMAL", 1, 0.1f, 0, false, -1},  // -0.000
        {"", "", "", 5, "", 0, 0, 0, false, -1},
    };
    for (PassKind pass : {PassKind::analysis, PassKind::echo}) {
        for (const VariableCase& c : cases) {
            CaseFile file(std::string(c.line) + "\r\n", pass);
            CaseData& d = file.data;
            d.varCount = 2;
            file.reader.startCase();
            d.distCode[2] = 5;
            VariableLine line = file.reader.readVariableLine(2);
            bool analysis = pass == PassKind::analysis;
            EXPECT_EQ(line.name, c.name) << c.line;
            EXPECT_EQ(line.distWord, analysis ? c.distName : c.echoWord) << c.line;
            EXPECT_EQ(line.bias, c.bias) << c.line;
            EXPECT_EQ(line.cov, c.cov) << c.line;
            EXPECT_EQ(line.partialFactor, c.partialFactor) << c.line;
            EXPECT_EQ(d.partialFactor[2], c.partialFactor) << c.line;
            EXPECT_EQ(d.factorsGiven, c.factorsGiven) << c.line;
            EXPECT_EQ(d.sign[2], c.sign) << c.line;
            EXPECT_EQ(d.distCode[2], analysis ? c.distCode : 5) << c.line;
            EXPECT_EQ(d.distName[2], analysis ? c.distName : "") << c.line;
            EXPECT_EQ(d.bias[2], analysis ? c.bias : 0.0f) << c.line;
            const std::string field = std::string(c.line).substr(0, std::string(c.line).find(' '));
            EXPECT_EQ(d.nameField[2], analysis ? field : "") << c.line;  // the bytes as read
        }
    }
}

struct SetCase {
    const char* what;
    const char* header;  // mode, counts; the variables follow from factors
    const char* factors;  // one partial factor per variable
    const char* sets;
    std::vector<Nominals> expected;
};

// Writes a one-case file whose variables are all NORMAL with the given
// partial factors, followed by the set text.
std::string oneCase(const SetCase& c) {
    std::string file = "1\r\nT\r\n" + std::string(c.header) + "\r\n";
    std::string factors = c.factors;
    for (std::size_t at = 0; at < factors.size();) {
        std::size_t end = factors.find(' ', at);
        if (end == std::string::npos) end = factors.size();
        file += "v NORMAL 1 0.1 " + factors.substr(at, end - at) + "\r\n";
        at = end + 1;
    }
    return file + c.sets;
}

TEST(CaseReader, Sets) {
    const SetCase cases[] = {
        {"one set spread over lines", "ANALYSIS 3 1 1", "1 1 1", "1.0\r\n0.3\r\n  0.7  \r\n", {{1, 0.3f, 0.7f}}},
        {"two sets sharing a line", "ANALYSIS 3 1 2", "1 1 1", "1 2 3 4 5 6\r\n", {{1, 2, 3}, {4, 5, 6}}},
        {"commas, with blanks around them", "ANALYSIS 3 1 2", "1 1 1", "1.0,0.5,0.5\r\n1 , 2,3\r\n",
         {{1, 0.5f, 0.5f}, {1, 2, 3}}},
        {"a blank line is a value 0", "ANALYSIS 3 1 2", "1 1 1", "1 2 3\r\n\r\n4 5 6\r\n", {{1, 2, 3}, {0, 4, 5}}},
        {"magnitudes, rounded", "ANALYSIS 2 1 1", "1 1", "-2.5 1.23456\r\n", {{2.5f, 1.235f}}},
        {"type code 7 derives nominal(1)", "ANALYSIS 3 7 1 0", "0.9 1.2 1.6", "-5 0.3\r\n0.7\r\n",
         {{1.644f, 0.3f, 0.7f}}},
        {"type code 7 with a factor missing", "ANALYSIS 3 7 1", "0.9 0 1.6", "5 0.3 0.7\r\n", {{5, 0.3f, 0.7f}}},
        {"type code 7, one variable: the sum is 0", "ANALYSIS 1 7 1", "0.9", "5\r\n", {{0}}},
        {"DESIGN ignores type code 7", "DESIGN 3 7 1", "0.9 1.2 1.6", "5 0.3 0.7\r\n", {{5, 0.3f, 0.7f}}},
        {"six variables", "ANALYSIS 6 1 1", "1 1 1 1 1 1", "1 2 3\r\n4 5 6\r\n", {{1, 2, 3, 4, 5, 6}}},
        {"the file ends within a set", "ANALYSIS 3 1 2", "1 1 1", "1 2 3 4", {{1, 2, 3}, {4, 0, 0}}},
    };
    for (const SetCase& c : cases) {
        CaseFile file(oneCase(c));
        file.reader.readCaseCount();
        EXPECT_EQ(readOneCase(file.reader), c.expected) << c.what;
    }
}

// Rows grow for a case of six variables; at the start of every case slot 1
// has sign +1 and every other slot -1, whatever an earlier case left.
TEST(CaseReader, SixVariablesThenNone) {
    CaseFile file(
        "2\r\n"
        "Six\r\n"
        "ANALYSIS 6 1 1\r\n"
        "a NORMAL 1 0.1 1\r\nb NORMAL 1 0.1 1\r\nc NORMAL 1 0.1 1\r\n"
        "d NORMAL 1 0.1 1\r\ne NORMAL 1 0.1 -1\r\nf WEIBULL 1 0.1 1\r\n"
        "1 2 3 4 5 6\r\n"
        "None\r\n"
        "ANALYSIS 0 1 2\r\n"
        "Next\r\n");
    const CaseData& d = file.data;
    file.reader.readCaseCount();
    readOneCase(file.reader);
    ASSERT_GE(d.slots(), 6);
    EXPECT_EQ(d.varName[6], "F");
    EXPECT_EQ(d.distCode[6], 6);
    EXPECT_EQ(d.nominal[6], 6.0f);
    EXPECT_EQ(std::vector<float>(d.sign.begin() + 1, d.sign.begin() + 7),
              (std::vector<float>{1, -1, -1, -1, 1, -1}));

    std::vector<Nominals> sets = readOneCase(file.reader);
    EXPECT_EQ(*d.caseTitle, "None");
    EXPECT_EQ(sets, (std::vector<Nominals>{{}, {}}));  // two sets of no values read nothing
    EXPECT_EQ(std::vector<float>(d.sign.begin() + 1, d.sign.begin() + 7),
              (std::vector<float>{1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(d.varName[6], "F");  // slots above varCount keep what they held
    file.reader.readTitle();
    EXPECT_EQ(*d.caseTitle, "Next");
    EXPECT_FALSE(file.reader.foundNothingLeft());
}

// Past the end every line is empty and every number 0; the reader says so.
TEST(CaseReader, FileEndingEarly) {
    CaseFile file("3\r\nOnly\r\nANALYSIS 1 1 1\r\nr NORMAL 1 0.1 1\r\n7\r\n");
    const CaseData& d = file.data;
    file.reader.readCaseCount();
    EXPECT_EQ(readOneCase(file.reader), (std::vector<Nominals>{{7}}));
    EXPECT_FALSE(file.reader.foundNothingLeft());
    EXPECT_EQ(readOneCase(file.reader), (std::vector<Nominals>{}));
    EXPECT_TRUE(file.reader.foundNothingLeft());
    EXPECT_EQ(*d.caseTitle, "");
    EXPECT_EQ(d.mode, 2);
    EXPECT_EQ(d.varCount, 0);
    EXPECT_EQ(d.targetBeta, 3.0f);
}

}  // namespace

// Each variable line records where its field 5 stands in the file, whatever
// blanks and line ends come before it, a line longer than the read block
// included; a line without field 5 records none.
TEST(CaseReader, FactorFieldPositions) {
    const std::string longName(300, 'n');
    const std::string bytes = "1\r\nTitle\r\nANALYSIS 4 7 1 3\r\n"
                              "  R  LOGNOR 1.1 0.1   0.90  extra\r\n"
                              "D\tx NORMAL 1 0.1 -1.2\r\n" +
                              longName + " GUMBEL 1 0.2 1.5\r\n"
                              "W NORMAL 1 0.1\r\n1 2 3 4\r\n";
    CaseFile file(bytes);
    file.reader.recordFactorFields(true);
    file.reader.readCaseCount();
    std::vector<VariableLine> lines;
    readOneCase(file.reader, &lines);
    ASSERT_EQ(lines.size(), 4u);
    const char* const expected[] = {"0.90", "-1.2", "1.5"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_GE(lines[i].factorOffset, 0) << i;
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(lines[i].factorOffset), lines[i].factorLength), expected[i]);
    }
    EXPECT_EQ(lines[3].factorOffset, -1);
}
