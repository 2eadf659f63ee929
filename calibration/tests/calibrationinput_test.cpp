// What a calibration reads and refuses: weights files as they are saved,
// inputs changed between the check and the run, the case file's own
// warnings, and each refusal leaving every file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "calibration/run/calibrationcheck.h"
#include "calibration/tests/calibrationcli.h"
#include "tests/support/summarydom.h"

namespace {

// A weights file as spreadsheets and editors save it gives the weights of
// the plain CSV file: a UTF-8 byte order mark, LF or CR line ends, blank
// lines at the end, numbers as the CSV files write them.
TEST_F(Calibration, WeightsFileLayouts) {
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv");
    ASSERT_EQ(runVeskalor({"--calibrate", "Live", "--weights", "weights.csv", "study.txt"}).status, 0);
    // The expected factor is taken as text from the plain file's run, before the runs in the loop
    // write study-factors.csv again. Comparing text rather than numbers leaves no tolerance: each
    // layout has to give the same digits.
    const std::string expected = records("study-factors.csv").at(0).at("calibrated");
    // Every layout carries the same three rows: 2 for all sets of case 1, then 0 for set 5 and 3
    // for set 9 of case 2, whose other sets keep 1. The byte order mark is a literal of its own
    // because a hexadecimal escape takes in every hex digit after it, so the "ca" of "case" would
    // join the last byte. The CR layout also has no line end after its last row, which the end of
    // the file has to close.
    const std::pair<const char*, std::string> layouts[] = {
        {"byte order mark", "\xEF\xBB\xBF" "case,set,weight\r\n1,,2\r\n2,5,0\r\n2,9,3\r\n"},
        {"LF", "case,set,weight\n1,,2\n2,5,0\n2,9,3\n"},
        {"CR", "case,set,weight\r1,,2\r2,5,0\r2,9,3"},
        {"blank lines at the end", "case,set,weight\r\n1,,2\r\n2,5,0\r\n2,9,3\r\n\r\n\r\n"},
        {"numbers as the CSV files write them", "case,set,weight\r\n1,,2.000000000\r\n2,5,0e0\r\n2,9,3E+00\r\n"},
    };
    for (const auto& [what, bytes] : layouts) {
        SCOPED_TRACE(what);
        writeBytes("layout.csv", bytes);
        const RunResult run = runVeskalor({"--calibrate", "Live", "--weights", "layout.csv", "study.txt"});
        // A failed run has to stop the test here: a refused run leaves study-factors.csv as the
        // run before it wrote it, so the comparison below would pass on the old factor.
        ASSERT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(records("study-factors.csv").at(0).at("calibrated"), expected);
    }
}

// The case file and the weights file are read once, before any output is
// opened: what happens to their names between the check and the run changes
// nothing, and a case file edited in place meanwhile ends the run with
// status 1 and one line. Before, the run read both again by name, so a bad
// weights file swapped in emptied the outputs of an earlier run.
TEST_F(Calibration, InputsChangedBetweenTheCheckAndTheRun) {
    folder_.copyFixture("study.txt");
    folder_.copyFixture("weights.csv");
    const std::vector<std::string> arguments{"--calibrate", "Live", "--weights", "weights.csv", "study.txt"};
    ASSERT_EQ(runVeskalor(arguments).status, 0);
    const std::string expected = readBytes("study-factors.csv");
    struct Change {
        const char* what;
        std::function<void()> change;
        int status;
        const char* diagnostics;
    };
    std::string edited = fixtureBytes("study.txt");
    // The new text is as long as the 13 characters it replaces, so the edited file keeps its size
    // and a comparison of sizes alone could not tell the change. If the fixture no longer held
    // that text, find would give npos and replace would throw, which fails the test instead of
    // writing an unedited file.
    edited.replace(edited.find("0 0.900 0.100"), 13, "0 0.100 0.900");
    const Change changes[] = {
        {"a bad weights file renamed over", [] { std::rename("bad.csv", "weights.csv"); }, 0, ""},
        {"the weights file made bad in place", [] { writeBytes("weights.csv", "case,set,weight\r\n1,,-1\r\n"); }, 0,
         ""},
        {"another case file renamed over", [] { std::rename("other.txt", "study.txt"); }, 0, ""},
        {"the case file edited in place", [&] { writeBytes("study.txt", edited); }, 1,
         "veskalor: case file 'study.txt' changed after the calibration's check, so its calibration is not "
         "written\n"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each turn starts from fresh inputs, since the change of the turn before renamed over
        // them or rewrote them. bad.csv and other.txt are written again too, because a rename
        // takes the source name away.
        folder_.copyFixture("study.txt");
        folder_.copyFixture("weights.csv");
        writeBytes("bad.csv", "case,set,weight\r\n1,,-1\r\n");
        writeBytes("other.txt", "1\r\nOther\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nLive GUMBEL 1 0.2 1.5\r\n1 1\r\n");
        setAfterCalibrationCheck(c.change);
        const RunResult run = runVeskalor(arguments);
        // Clearing the hook straight after the run, before anything is compared, keeps a later run
        // in this process from making the change again. It also keeps the hook from outliving the
        // edited text, which the last lambda holds by reference.
        setAfterCalibrationCheck({});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.diagnostics, c.diagnostics);
        // The earlier runs left a full factors file, so an empty read after status 1 shows that no
        // old result remains to be taken for this run's. A refusal with status 2 differs: it keeps
        // the earlier outputs.
        if (c.status == 0) EXPECT_EQ(readBytes("study-factors.csv"), expected);
        else EXPECT_EQ(readBytes("study-factors.csv"), "");
    }
}

// The case file's own warnings are told once: before a refusal, which would
// otherwise be the only clue, or by the run when the calibration goes ahead.
TEST_F(Calibration, CaseFileWarningsAreToldOnce) {
    std::string lineFeeds = fixtureBytes("study.txt");
    // After an erase the next character moves to the same position, so the search goes on from
    // there; starting one further would miss a second CR in a row.
    for (std::size_t at = lineFeeds.find('\r'); at != std::string::npos; at = lineFeeds.find('\r', at)) lineFeeds.erase(at, 1);
    writeBytes("lf.txt", lineFeeds);
    writeBytes("extra.txt", fixtureBytes("study.txt") + "left over\r\n");
    const RunResult refused = runVeskalor({"--calibrate", "Live", "lf.txt"});
    EXPECT_EQ(refused.status, 2);
    // rfind with position 0 can match only at the start, so the warning has to come first. The
    // count of two line ends and the newline in front of the refusal searched for below then make
    // the refusal the second line.
    EXPECT_EQ(refused.diagnostics.rfind("veskalor: warning: case file 'lf.txt' holds ", 0), 0u) << refused.diagnostics;
    EXPECT_EQ(countOf(refused.diagnostics, "\n"), 2u) << refused.diagnostics;
    EXPECT_NE(refused.diagnostics.find("\nveskalor: 'lf.txt': no set takes part in the calibration"), std::string::npos);
    const RunResult run = runVeskalor({"--calibrate", "Live", "extra.txt"});
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    // The count must be exactly 1: 0 would mean that the warning got lost in the check, 2 that the
    // check and the run each told it.
    EXPECT_EQ(countOf(run.diagnostics, "bytes stand after the last case"), 1u) << run.diagnostics;
}

struct Refusal {
    const char* what;
    std::vector<std::string> arguments;
    const char* message;  // the one line on standard error
};

// Each refusal: status 2, one line, and every file as it was: outputs of
// earlier runs keep their bytes and no output is created, for the files
// before the refused one as well.
TEST_F(Calibration, RefusalsLeaveEveryFileAsItWas) {
    // The files named here are written below the table, before the loop runs. The bounds
    // 0.0005:0.0006 show how close the rows go: LO equals the least bound and is below HI, so both
    // of those checks pass, and the refusal comes from the nearest factors of three decimals,
    // 0.000 and 0.001, which both lie outside. The messages are compared whole, so a change of
    // wording in the program has to be made here too.
    const Refusal refusals[] = {
        {"unknown name", {"--calibrate", "Wind", "study.txt"},
         "veskalor: --calibrate 'Wind': no variable of a taking-part case of 'study.txt' has that name; the names "
         "that can be freed: 'Steel', 'Dead', 'Live', 'Concrete'"},
        {"name only a left-out case has", {"--calibrate", "Snow", "mixed.txt"},
         "veskalor: --calibrate 'Snow': no variable of a taking-part case of 'mixed.txt' has that name; case 2, which "
         "has it, does not take part: not every partial factor is given"},
        {"resistance in one case, load in another", {"--calibrate", "Q", "twofold.txt"},
         "veskalor: --calibrate 'Q': the resistance (variable 1) of case 2 and a load of case 1 of 'twofold.txt': "
         "one factor cannot divide the resistance and multiply a load"},
        {"negative factor", {"--calibrate", "Uplift", "mixed.txt"},
         "veskalor: --calibrate 'Uplift': its factor is negative in case 1 of 'mixed.txt' (the variable's sign "
         "depends on it)"},
        {"empty name", {"--calibrate=", "study.txt"}, "veskalor: --calibrate: '': no name (see 'veskalor --help')"},
        {"objective without a calibration", {"--objective", "asym", "study.txt"},
         "veskalor: --objective requires --calibrate (see 'veskalor --help')"},
        {"weights without a calibration", {"--weights", "weights.csv", "study.txt"},
         "veskalor: --weights requires --calibrate (see 'veskalor --help')"},
        {"bounds the wrong way", {"--calibrate", "Live=2:1", "study.txt"},
         "veskalor: --calibrate: 'Live=2:1': LO must be below HI (see 'veskalor --help')"},
        {"bound below the least", {"--calibrate", "Live=0.0001:1", "study.txt"},
         "veskalor: --calibrate: 'Live=0.0001:1': LO must be at least 0.0005 (see 'veskalor --help')"},
        {"bounds not numbers", {"--calibrate", "Live=1-2", "study.txt"},
         "veskalor: --calibrate: 'Live=1-2': the bounds are LO:HI, two numbers (see 'veskalor --help')"},
        {"no three-decimal factor within the bounds", {"--calibrate", "Live=0.0005:0.0006", "study.txt"},
         "veskalor: --calibrate: 'Live=0.0005:0.0006': no factor of three decimals lies between LO and HI (see "
         "'veskalor --help')"},
        {"target above 37", {"--calibrate", "R", "high.txt"},
         "veskalor: case 1 of 'high.txt': the target BETA 37.5 is above 37, where the failure probability "
         "underflows"},
        {"chi of a resistance", {"--calibrate", "Live", "--chi", "Steel", "study.txt"},
         "veskalor: --chi 'Steel': the resistance (variable 1) of case 1 of 'study.txt'; chi counts loads only"},
        {"chi of no load", {"--calibrate", "Live", "--chi", "Wind", "study.txt"},
         "veskalor: --chi 'Wind': no load of a taking-part case of 'study.txt' has that name"},
        {"chi without a calibration", {"--chi", "Live", "study.txt"},
         "veskalor: --chi requires --calibrate (see 'veskalor --help')"},
        {"every set fails at the start: C.O.V. 0", {"--calibrate", "R", "nocov.txt"},
         "veskalor: 'nocov.txt': no set takes part in the calibration: the solve of every set fails at the start "
         "factors (case 1 set 1: bad-input)"},
        {"every set fails at the start: mean 0", {"--calibrate", "R", "nomean.txt"},
         "veskalor: 'nomean.txt': no set takes part in the calibration: the solve of every set fails at the start "
         "factors (case 1 set 1: bad-input)"},
        {"no set takes part", {"--calibrate", "Steel", "design.txt"},
         "veskalor: 'design.txt': no set takes part in the calibration (an ANALYSIS case of type code 7 with every "
         "partial factor given)"},
        {"every factor of a case free",
         {"--calibrate", "Steel", "--calibrate", "Dead", "--calibrate", "Live", "study.txt"},
         "veskalor: every factor of case 1 of 'study.txt' is free, so the design equation fixes only their ratios: "
         "fix one factor of case 1"},
        {"the second file refused", {"--calibrate", "Live", "study.txt", "mixed.txt"},
         "veskalor: --calibrate 'Live': no variable of a taking-part case of 'mixed.txt' has that name; the names "
         "that can be freed: 'R', 'Dead'"},
        {"weights file an output", {"--calibrate", "Live", "--weights", "study-factors.csv", "study.txt"},
         "veskalor: 'study.txt' would write 'study-factors.csv', which is given as the weights file "
         "'study-factors.csv' (see 'veskalor --help')"},
        {"weights file the report", {"--calibrate", "Live", "--weights", "study.HTM", "study.txt"},
         "veskalor: 'study.txt' would write 'study.HTM', which is given as the weights file 'study.HTM' (see "
         "'veskalor --help')"},
        {"weights file an output by another name",
         {"--calibrate", "Live", "--weights", "./study-calibrated.txt", "study.txt"},
         "veskalor: 'study.txt' would write 'study-calibrated.txt', which is given as the weights file "
         "'./study-calibrated.txt' (see 'veskalor --help')"},
        {"no weights file", {"--calibrate", "Live", "--weights", "none.csv", "study.txt"},
         "veskalor: cannot open weights file 'none.csv': No such file or directory"},
        {"weights without the header", {"--calibrate", "Live", "--weights", "noheader.csv", "study.txt"},
         "veskalor: weights file 'noheader.csv' line 1: the header row is not \"case,set,weight\""},
        {"negative weight", {"--calibrate", "Live", "--weights", "negative.csv", "study.txt"},
         "veskalor: weights file 'negative.csv' line 2: the weight '-1' is not a number of 0 or more"},
        {"weight not finite", {"--calibrate", "Live", "--weights", "infinite.csv", "study.txt"},
         "veskalor: weights file 'infinite.csv' line 3: the weight 'inf' is not a number of 0 or more"},
        {"every weight 0", {"--calibrate", "Live", "--weights", "zero.csv", "study.txt"},
         "veskalor: weights file 'zero.csv': every set taking part has the weight 0"},
        {"no such case", {"--calibrate", "Live", "--weights", "nocase.csv", "study.txt"},
         "veskalor: weights file 'nocase.csv' line 2: no case '4'"},
        {"no such set", {"--calibrate", "Live", "--weights", "noset.csv", "study.txt"},
         "veskalor: weights file 'noset.csv' line 2: case 2 has no set '10'"},
        {"hexadecimal weight", {"--calibrate", "Live", "--weights", "hex.csv", "study.txt"},
         "veskalor: weights file 'hex.csv' line 2: the weight '0x1p1' is not a number of 0 or more"},
        {"long field quoted in part", {"--calibrate", "Live", "--weights", "long.csv", "study.txt"},
         "veskalor: weights file 'long.csv' line 2: no case '1111111111111111111111111111111111111111'..."},
        {"blank line among the rows", {"--calibrate", "Live", "--weights", "blank.csv", "study.txt"},
         "veskalor: weights file 'blank.csv' line 2: a blank line before the last row"},
        {"a row twice", {"--calibrate", "Live", "--weights", "twice.csv", "study.txt"},
         "veskalor: weights file 'twice.csv' line 3: the row is given twice"},
    };
    folder_.copyFixture("study.txt");
    // Case 1 takes part and case 2 does not, as Snow has the factor 0, which counts as not given.
    // Uplift has the factor -0.9 and cannot be freed, which is why the row that frees Live is
    // offered only R and Dead. That row names study.txt first, so it also shows that a good file
    // ahead of a refused one is not run.
    writeBytes("mixed.txt",
               "2\r\nUplift\r\nANALYSIS 3 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nUplift NORMAL 1 0.1 -0.9\r\n"
               "Dead NORMAL 1 0.1 1.35\r\n1 0.2 1\r\nSnow, no factors\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\n"
               "Snow GUMBEL 1 0.2 0\r\n1 1\r\n");
    writeBytes("design.txt", "1\r\nDesign\r\nDESIGN 2 1 1 3.8\r\nSteel LOGNOR 1.1 0.1 0.9\r\nDead NORMAL 1 0.1 1.35\r\n1 1\r\n");
    writeBytes("twofold.txt", "2\r\nA\r\nANALYSIS 2 7 1 3.8\r\nX LOGNOR 1.1 0.1 0.9\r\nQ GUMBEL 1 0.2 1.5\r\n1 1\r\n"
                              "B\r\nANALYSIS 2 7 1 3.8\r\nQ LOGNOR 1.1 0.1 0.9\r\nD NORMAL 1 0.1 1.35\r\n1 1\r\n");
    // With the header alone, every set would keep the weight 1. The one row that names this file
    // is refused for the lack of --calibrate, not for what the file holds.
    writeBytes("weights.csv", "case,set,weight\r\n");
    writeBytes("high.txt", "1\r\nHigh\r\nANALYSIS 2 7 1 37.5\r\nR LOGNOR 1.1 0.1 0.9\r\nQ GUMBEL 1 0.2 1.5\r\n1 1\r\n");
    // The C.O.V. of Dead, its fourth field, is 0, so both sets fail to solve; the message names
    // only the first, case 1 set 1.
    writeBytes("nocov.txt", "1\r\nNo C.O.V.\r\nANALYSIS 2 7 2 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nDead NORMAL 1.05 0 1.35\r\n"
                            "0 1\r\n0 2\r\n");
    writeBytes("nomean.txt", "1\r\nNo mean\r\nANALYSIS 2 7 1 3.8\r\nR LOGNOR 1.1 0.1 0.9\r\nQ GUMBEL 0 0.2 1.5\r\n"
                             "0 1\r\n");
    writeBytes("noheader.csv", "1,,2\r\n");
    writeBytes("negative.csv", "case,set,weight\r\n1,,-1\r\n");
    writeBytes("infinite.csv", "case,set,weight\n1,,1\n2,1,inf\n");
    // Between them the two case rows reach every set that takes part. A set left uncovered would
    // keep the weight 1, and the file would be accepted.
    writeBytes("zero.csv", "case,set,weight\r\n1,,0\r\n2,,0\r\n");
    writeBytes("nocase.csv", "case,set,weight\r\n4,,1\r\n");
    // Set 9 of case 2 is accepted in WeightsFileLayouts, so 10 is the first number past the last
    // set.
    writeBytes("noset.csv", "case,set,weight\r\n2,10,1\r\n");
    // The C library's strtod would read 0x1p1 as 2, so this row holds the weights to decimal
    // notation.
    writeBytes("hex.csv", "case,set,weight\r\n1,,0x1p1\r\n");
    // Sixty digits are more than the 18 the reader converts, so the field counts as no case
    // number; the message quotes the first 40 and then three dots.
    writeBytes("long.csv", "case,set,weight\r\n" + std::string(60, '1') + ",,1\r\n");
    writeBytes("blank.csv", "case,set,weight\r\n\r\n1,,1\r\n");
    writeBytes("twice.csv", "case,set,weight\r\n2,3,1\r\n2,3,2\r\n");
    // Outputs of an earlier run, which a refused run must leave alone.
    for (const char* old : {"study.HTM", "study-factors.csv", "study-calibrated.txt", "mixed.HTM"})
        writeBytes(old, std::string("earlier ") + old);
    // The names are taken once all inputs and old outputs exist, so a file that a refused run
    // creates or removes makes the sets differ. Names say nothing of contents, hence the bytes of
    // the four old outputs are read as well.
    const std::set<std::string> before = folder_.names();
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        const RunResult run = runVeskalor(r.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.diagnostics, std::string(r.message) + "\n");
        EXPECT_EQ(folder_.names(), before);
        for (const char* old : {"study.HTM", "study-factors.csv", "study-calibrated.txt", "mixed.HTM"})
            EXPECT_EQ(readBytes(old), std::string("earlier ") + old);
    }
}

// A case file named at the prompt is checked before its run opens an output.
TEST_F(Calibration, RefusalOfANameTypedAtThePrompt) {
    folder_.copyFixture("study.txt");
    writeBytes("study.HTM", "earlier report");
    const RunResult run = runAtPrompt(
        [] {
            // argv needs writable characters, so the arguments are held in strings. No case file
            // is among the three, which makes the program ask for one, and study.txt arrives as
            // the typed line.
            std::string program = "veskalor", option = "--calibrate", name = "Wind";
            char* argv[] = {program.data(), option.data(), name.data(), nullptr};
            return runVeskalorCommandLine(3, argv);
        },
        "study.txt\n", folder_);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.diagnostics.find("veskalor: --calibrate 'Wind': no variable of a taking-part case of 'study.txt' "
                                   "has that name; "),
              std::string::npos)
        << run.diagnostics;
    EXPECT_EQ(readBytes("study.HTM"), "earlier report");
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"study.txt", "study.HTM"}));
}

}  // namespace
