// Case files that are wrong, huge or numerically hostile: every run ends
// (each test has a time bound), ends with status 0 or 1 and one line on
// standard error exactly when it is 1, and writes what the case file's
// counts and the end-of-data rule say: a report that ends with its closing
// line and holds one result block per case begun and one set block (with one
// bold marker) per set begun, and an index file of one line per set begun.
// boldpick then finds exactly one value per set in the report.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

const std::string kLineEnd = "\r\n";
const std::string kReportStart = "<html><body><pre>" + kLineEnd;
const std::string kReportEnd = kLineEnd + "</font></pre></body></html>" + kLineEnd;

long occurrences(const std::string& text, const std::string& piece) {
    long count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string replaced(std::string text, char placeholder, const std::string& by) {
    std::string out;
    for (char c : text) out += c == placeholder ? by : std::string(1, c);
    return out;
}

// Bytes of every value but 13, 26 and "<", from a fixed seed: one long line
// that holds no marker.
std::string garbageLine(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < size) {
        const char c = static_cast<char>(random() & 0xff);
        if (c != '\r' && c != 26 && c != '<') bytes += c;
    }
    return bytes;
}

std::function<std::string()> fixture(const char* name) {
    return [name] { return fixtureBytes(name); };
}

// A fixture with every "@" replaced by a number.
std::function<std::string()> withNumber(const char* name, const std::string& number) {
    return [name, number] { return replaced(fixtureBytes(name), '@', number); };
}

// What a run must leave: its status, and the blocks of its output.
struct Outcome {
    int status;
    long cases;  // veskalor: result blocks; fosmcalc: not used
    long sets;   // veskalor: set blocks; fosmcalc: index lines
};

struct BadInput {
    std::string what;
    std::function<std::string()> caseFile;  // made when the test runs
    Outcome veskalor;
    Outcome fosmcalc;
    const char* setMessage = nullptr;  // a message every set block of the report carries
};

std::vector<BadInput> badInputs() {
    std::vector<BadInput> inputs = {
        {"binary garbage as the title", [] { return "2\r\n" + garbageLine(1 << 20); }, {1, 1, 0}, {1, 0, 0}},
        {"a 50 MB header line without a line end",
         [] { return "1\r\nA long header line\r\nANALYSIS 0 1 1 " + std::string(50u << 20, 'x'); }, {0, 1, 1}, {0, 0, 1}},
        // veskalor's case count is a single: 1E30 cases never end, so the
        // second case is begun and finds nothing left. fosmcalc's is a 16-bit
        // count: 1E30 modulo 65536 is 0.
        {"a case count of 1E30", fixture("case_count_1e30.txt"), {1, 2, 2}, {0, 0, 0}},
        {"32767 sets of no variables", fixture("many_sets.txt"), {0, 1, 32767}, {0, 0, 32767}},
        {"30000 variables on a short file", fixture("wide_case.txt"), {1, 1, 0}, {1, 0, 0}},
        {"a DESIGN set that cannot reach its target", fixture("unreachable_design.txt"), {0, 1, 1}, {0, 0, 1},
         "nonconvergent"},
        {"FRECHE and WEIBUL variables of C.O.V. 0.001 and 0.999", fixture("shapes.txt"), {0, 5, 5}, {0, 0, 5}},
        {"parameter-given forms of shape 2 and below", fixture("low_shapes.txt"), {0, 9, 9}, {0, 0, 9}},
        // Every field, the counts too: 1E39 is an endless case count for
        // veskalor (an infinity as a single) and 0 as a 16-bit count; the
        // others read as 0.
        {"every field 1E39", withNumber("edge_counts.txt", "1E39"), {1, 3, 0}, {0, 0, 0}},
        {"every field 1E-4933", withNumber("edge_counts.txt", "1E-4933"), {0, 0, 0}, {0, 0, 0}},
        {"every field &HFFFFFFFFFFFFFFFFF", withNumber("edge_counts.txt", "&HFFFFFFFFFFFFFFFFF"), {0, 0, 0}, {0, 0, 0}},
    };
    for (const char* number : {"1E39", "1E-4933", "&HFFFFFFFFFFFFFFFFF"})
        inputs.push_back({std::string("every real field ") + number, withNumber("edge_numbers.txt", number), {0, 2, 4}, {0, 0, 4}});
    return inputs;
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BadInput& input, std::ostream* out) { *out << input.what; }

class BadInputTest : public testing::TestWithParam<BadInput> {};

void expectStatus(const ProgramOutcome& run, const Program& program, int status, const std::string& what) {
    EXPECT_EQ(run.status, status) << program.label << " on " << what << ": " << run.diagnostics;
    EXPECT_EQ(run.messageLines(program), status == 1 ? 1 : 0) << program.label << " on " << what;
}

TEST_P(BadInputTest, VeskalorWritesOneBlockPerCaseAndSetBegun) {
    const BadInput& input = GetParam();
    RunFolder folder;
    writeBytes(folder.path("case.txt"), input.caseFile());
    expectStatus(runProgram(kVeskalor, "case.txt", folder), kVeskalor, input.veskalor.status, input.what);

    const std::string report = readBytes(folder.path("case.HTM"));
    EXPECT_EQ(report.compare(0, kReportStart.size(), kReportStart), 0) << input.what;
    EXPECT_TRUE(endsWith(report, kReportEnd)) << input.what;
    // Header line 4 and each case's end are the 58-character separator.
    EXPECT_EQ(occurrences(report, kLineEnd + std::string(58, '=') + kLineEnd) - 1, input.veskalor.cases) << input.what;
    EXPECT_EQ(occurrences(report, kLineEnd + "==" + kLineEnd), input.veskalor.sets) << input.what;
    EXPECT_EQ(occurrences(report, "<b>"), input.veskalor.sets) << input.what;
    if (input.setMessage) {
        EXPECT_EQ(occurrences(report, input.setMessage), input.veskalor.sets) << input.what;
    }

    // The report's values, one 7-byte line per set.
    expectStatus(runProgram(kBoldpick, "case.HTM", folder), kBoldpick, 0, input.what);
    EXPECT_EQ(static_cast<long>(readBytes(folder.path("caseVSK.dat")).size()), 7 * input.veskalor.sets) << input.what;
}

TEST_P(BadInputTest, FosmcalcWritesOneLinePerSetBegun) {
    const BadInput& input = GetParam();
    RunFolder folder;
    writeBytes(folder.path("case.txt"), input.caseFile());
    expectStatus(runProgram(kFosmcalc, "case.txt", folder), kFosmcalc, input.fosmcalc.status, input.what);
    const std::string output = readBytes(folder.path("caseFOSM.dat"));
    EXPECT_EQ(occurrences(output, kLineEnd), input.fosmcalc.sets) << input.what;
    EXPECT_TRUE(output.empty() || endsWith(output, kLineEnd)) << input.what;
}

INSTANTIATE_TEST_SUITE_P(CaseFiles, BadInputTest, testing::ValuesIn(badInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) {
                             std::string name;
                             for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The five bytes after every marker that lies wholly within the bytes.
std::string markerValues(const std::string& bytes) {
    std::string values;
    for (std::size_t i = 0; i + 3 <= bytes.size(); ++i) {
        if (bytes.compare(i, 3, "<b>") != 0) continue;
        std::string value = bytes.substr(i + 3, 5);
        value.resize(5, '\0');
        values += value + kLineEnd;
    }
    return values;
}

// Random bytes of every value, and a 50 MB line with a marker at each end.
TEST(AnyBytes, EveryProgramEndsAndBoldpickFindsEveryMarker) {
    std::mt19937 random(11);
    std::string garbage;
    for (int i = 0; i < (1 << 20); ++i) garbage += static_cast<char>(random() & 0xff);
    garbage += "<b>12";
    const std::string inputs[] = {garbage, "<b> 3.46" + std::string(50u << 20, ' ') + "<b>1"};
    for (const std::string& bytes : inputs) {
        RunFolder folder;
        writeBytes(folder.path("case.txt"), bytes);
        for (const Program& program : {kVeskalor, kFosmcalc}) {
            const ProgramOutcome run = runProgram(program, "case.txt", folder);
            EXPECT_TRUE(run.status == 0 || run.status == 1) << program.label << ": " << run.status;
            EXPECT_EQ(run.messageLines(program), run.status) << program.label;
        }
        EXPECT_TRUE(endsWith(readBytes(folder.path("case.HTM")), kReportEnd));
        expectStatus(runProgram(kBoldpick, "case.txt", folder), kBoldpick, 1, "not a report");
        EXPECT_FALSE(fs::exists(folder.path("caseVSK.dat")));
        writeBytes(folder.path("scan.htm"), kReportStart + bytes);
        // Without the report's closing line the file is scanned all the same,
        // with a warning that it may be incomplete.
        const ProgramOutcome scan = runProgram(kBoldpick, "scan.htm", folder);
        EXPECT_EQ(scan.status, 0) << scan.diagnostics;
        EXPECT_EQ(scan.diagnostics, endsWith(kReportStart + bytes, kReportEnd.substr(kLineEnd.size()))
                                        ? ""
                                        : "boldpick: warning: 'scan.htm' has no closing line; it may be incomplete\n");
        EXPECT_EQ(readBytes(folder.path("scanVSK.dat")), markerValues(bytes));
    }
}

}  // namespace
