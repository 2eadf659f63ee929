// veskalor's reports against those of a plain sequential run through the
// same reader, engine and writers in one record: the same bytes (the run
// line aside) on 1, 2 and 8 threads. The files hold sets that read what the
// set before them left in the record: cases of no variables after ANALYSIS
// and DESIGN sets, first in the file and after type code 7, cases with fewer
// variables than the case before, modes that change from case to case, and
// counts that disagree with the data.
#include <functional>
#include <string>
#include <vector>

#include "veskalor/tests/sequentialrun.h"
#include "veskalor/veskalor.h"
#include "bench/tests/casegenrun.h"
#include "tests/support/runsupport.h"

namespace {

std::string sequentialReport(const std::string& caseFile) {
    EXPECT_TRUE(writeSequentialReport(caseFile, "sequential.HTM", ReportHeading{}));
    return withoutRunLine(readBytes("sequential.HTM"));
}

// The report of veskalor on the case file case.txt.
std::string pipelineReport(int threads) {
    RunOptions options;
    options.threads = threads;
    runCapturingStderr([&] { return runVeskalor("case.txt", nullptr, {}, options); });
    return withoutRunLine(readBytes("case.HTM"));
}

// veskalor's report of case.txt on 1, 2 and 8 threads against the
// sequential run's report.
void expectSequentialReport(const std::string& sequential) {
    for (const int threads : {1, 2, 8}) {
        const std::string report = pipelineReport(threads);
        EXPECT_TRUE(report == sequential) << threads << " threads, " << firstDifference(report, sequential);
    }
}

// The last line of a report that begins with the given text.
std::string lastLineBeginning(const std::string& report, const std::string& begin) {
    std::string last;
    for (const std::string& line : linesOf(report))
        if (line.compare(0, begin.size(), begin) == 0) last = line;
    return last;
}

using SequentialRun = InRunFolder;

TEST_F(SequentialRun, CaseOfNoVariablesShowsWhatTheDesignSetBeforeLeft) {
    struct Case {
        const char* fixture;
        const char* lineBegins;  // the last line of the report so begun ...
        const char* line;        // ... is this one
    };
    const Case cases[] = {
        {"emptyafterdesign.txt", "[X*(1)/Xn(1)", "[X*(1)/Xn(1) = 0.0000   0.7980 = Xn(1),  BETA = 0.0000 ]"},
        {"emptydesignafterdesign.txt", "                  **** Xn(1) =",
         "                  **** Xn(1) =<b> 0.798</b> ****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        folder_.copyFixture(c.fixture, "case.txt");
        const std::string sequential = sequentialReport("case.txt");
        EXPECT_EQ(lastLineBeginning(sequential, c.lineBegins), c.line);
        expectSequentialReport(sequential);
    }
}

// A case file as its cases: casegen writes each set on a line of its own.
struct CaseText {
    std::string title;
    std::vector<std::string> header;  // mode word, variables, type code, sets, target BETA
    std::vector<std::string> variables;
    std::vector<std::vector<std::string>> sets;
};

std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

std::vector<CaseText> casesOf(const std::string& file) {
    const std::vector<std::string> lines = linesOf(file);
    std::vector<CaseText> cases;
    std::size_t at = 1;
    while (at < lines.size()) {
        CaseText c;
        c.title = lines[at++];
        c.header = wordsOf(lines[at++]);
        for (int i = 0; i < std::stoi(c.header[1]); ++i) c.variables.push_back(lines[at++]);
        for (int k = 0; k < std::stoi(c.header[3]); ++k) c.sets.push_back(wordsOf(lines[at++]));
        cases.push_back(c);
    }
    return cases;
}

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
    return line + "\r\n";
}

// The file of the cases; its count says extraCases more than it holds.
std::string fileOf(const std::vector<CaseText>& cases, int extraCases = 0) {
    std::string file = std::to_string(static_cast<int>(cases.size()) + extraCases) + "\r\n";
    for (const CaseText& c : cases) {
        file += c.title + "\r\n" + joined(c.header);
        for (const std::string& line : c.variables) file += line + "\r\n";
        for (const std::vector<std::string>& set : c.sets) file += joined(set);
    }
    return file;
}

CaseText caseOfNoVariables(const std::string& mode, const std::string& typeCode, int sets) {
    return {"No variables, " + mode + " " + typeCode, {mode, "0", typeCode, std::to_string(sets), "3.3"}, {},
            std::vector<std::vector<std::string>>(static_cast<std::size_t>(sets))};
}

using Cases = std::vector<CaseText>;

// Each case followed by one of no variables, by turns ANALYSIS and DESIGN,
// so that both follow sets of either mode.
Cases withEmptyCasesBetween(Cases cases) {
    Cases out;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        out.push_back(cases[k]);
        out.push_back(caseOfNoVariables(k % 2 == 0 ? "ANALYSIS" : "DESIGN", "1", 2));
    }
    return out;
}

// Each case followed by a type code 7 case of no variables, whose set
// derives nominal(1), and then by one that shows it.
Cases withDerivingEmptyCases(Cases cases) {
    Cases out;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        out.push_back(cases[k]);
        out.push_back(caseOfNoVariables("ANALYSIS", "7", 1));
        out.push_back(caseOfNoVariables(k % 2 == 0 ? "ANALYSIS" : "DESIGN", "1", 1));
    }
    return out;
}

Cases withEmptyCaseFirst(Cases cases) {
    cases.insert(cases.begin(), caseOfNoVariables("ANALYSIS", "1", 2));
    cases.insert(cases.begin() + 1, caseOfNoVariables("DESIGN", "1", 1));
    return cases;
}

// Case k keeps n - (k mod n) of its n variables, with its sets cut to match.
Cases withFewerVariables(Cases cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        CaseText& c = cases[k];
        const std::size_t kept = c.variables.size() - k % c.variables.size();
        c.variables.resize(kept);
        c.header[1] = std::to_string(kept);
        for (std::vector<std::string>& set : c.sets) set.resize(kept);
    }
    return cases;
}

// DESIGN and ANALYSIS by turns, whatever the case was.
Cases withModesByTurns(Cases cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) cases[k].header[0] = k % 2 == 0 ? "DESIGN" : "ANALYSIS";
    return cases;
}

// Headers that announce one variable more or less, or one set more, than
// the lines that follow hold.
Cases withDisagreeingCounts(Cases cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::vector<std::string>& header = cases[k].header;
        const int shift = k % 4 == 1 ? 1 : k % 4 == 2 ? -1 : 0;
        header[1] = std::to_string(std::stoi(header[1]) + shift);
        if (k % 4 == 3) header[3] = std::to_string(std::stoi(header[3]) + 1);
    }
    return cases;
}

// Runs of twelve cases without sets, their headers announcing none, and
// four cases with theirs between.
Cases withCasesOfNoSets(Cases cases) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (k % 16 >= 12) continue;
        cases[k].header[3] = "0";
        cases[k].sets.clear();
    }
    return cases;
}

// A case file made from the generated one, and what was done to it.
struct Mutation {
    const char* what;
    std::string file;
};

void expectSequentialReports(const std::vector<Mutation>& mutations) {
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.what);
        writeBytes("case.txt", m.file);
        expectSequentialReport(sequentialReport("case.txt"));
    }
}

// Every case ANALYSIS, whatever it was.
Cases allAnalysis(Cases cases) {
    for (CaseText& c : cases) c.header[0] = "ANALYSIS";
    return cases;
}

TEST_F(SequentialRun, GeneratedAndMutatedFilesGiveTheSequentialReport) {
    const CasegenOutput generated = casegen("--sets 48 --sets-per-case 3 --seed 5 --mode mixed --most-loads 4");
    ASSERT_EQ(generated.status, 0);
    const Cases base = casesOf(generated.out);
    expectSequentialReports({
        {"as generated", fileOf(base)},
        {"cases of no variables first", fileOf(withEmptyCaseFirst(base))},
        {"cases of no variables between", fileOf(withEmptyCasesBetween(base))},
        {"type code 7 cases of no variables", fileOf(withDerivingEmptyCases(base))},
        {"fewer variables than the case before", fileOf(withEmptyCasesBetween(withFewerVariables(base)))},
        {"modes by turns", fileOf(withDerivingEmptyCases(withModesByTurns(withFewerVariables(base))))},
        {"counts that disagree with the data", fileOf(withEmptyCasesBetween(withDisagreeingCounts(base)), 2)},
    });
}

// A file of ANALYSIS sets alone hands several sets on together; sets that
// read what the set before left may so lie anywhere in such a group, and
// groups run across cases of many sets and of few. The echo of these files
// is formatted in several groups of lines too.
TEST_F(SequentialRun, AnalysisFilesGiveTheSequentialReport) {
    const CasegenOutput generated = casegen("--sets 300 --sets-per-case 23 --seed 6 --mode analysis --most-loads 4");
    ASSERT_EQ(generated.status, 0);
    const Cases base = casesOf(generated.out);
    expectSequentialReports({
        {"as generated", fileOf(base)},
        {"cases of no variables first and between", fileOf(allAnalysis(withEmptyCaseFirst(withEmptyCasesBetween(base))))},
        {"type code 7 cases of no variables", fileOf(allAnalysis(withDerivingEmptyCases(withFewerVariables(base))))},
        {"counts that disagree with the data",
         fileOf(allAnalysis(withEmptyCasesBetween(withDisagreeingCounts(base))), 2)},
        {"runs of cases of no sets, longer than a group",
         fileOf(allAnalysis(withCasesOfNoSets(withEmptyCasesBetween(withEmptyCasesBetween(base)))))},
    });
}

}  // namespace
