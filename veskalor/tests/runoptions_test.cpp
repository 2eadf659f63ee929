// veskalor's options reach the run's options record as given; a bad value is
// refused by the parser.
#include "veskalor/runoptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Parses the arguments as veskalor's command line; false when the parser
// refuses them.
bool parse(std::vector<std::string> arguments, RunOptions& options) {
    // A new parser for each call, so nothing given on one command line counts towards the next.
    CLI::App app;
    std::vector<std::string> files;
    // Gives a bare argument such as "case.txt" a place to go; CLI11 would otherwise refuse it as
    // unexpected. The names gathered here are dropped.
    app.add_option("FILE", files);
    addRunOptions(app, options);
    std::reverse(arguments.begin(), arguments.end());  // CLI11 takes the last argument first
    try {
        // This form of parse takes the arguments alone, without a program name in front as in
        // argv.
        app.parse(arguments);
    } catch (const CLI::ParseError&) {
        // The record is not to be relied on after a refusal, so the tests read it only for
        // accepted rows. CLI11's request for help is a ParseError too and would also end here.
        return false;
    }
    return true;
}

// Without --threads the record holds 0, yet "--threads 0" is refused: 0 can only mean that no
// number was given. Both spellings, "--threads 3" and "--threads=1", are covered.
TEST(RunOptions, OptionsFillTheRecord) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        int threads;
        bool csv;
        bool exact;
        bool summary;
        // True for "--x ratio" only; "--x set" gives the same false as leaving the option out.
        bool summaryByRatio;
    };
    const Case cases[] = {
        {{}, true, 0, false, false, false, false},
        {{"--threads", "3"}, true, 3, false, false, false, false},
        {{"--threads=1", "--csv"}, true, 1, true, false, false, false},
        {{"--exact", "--csv"}, true, 0, true, true, false, false},
        {{"--summary", "--x", "ratio"}, true, 0, false, false, true, true},
        {{"--summary", "--x", "set"}, true, 0, false, false, true, false},
        {{"--x", "rate"}, false, 0, false, false, false, false},
        {{"--threads", "0"}, false, 0, false, false, false, false},
        {{"--threads", "many"}, false, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // A fresh record per row, so that a flag set by one row cannot make a later one pass.
        RunOptions options;
        // Ends the test at the first wrong verdict, since the fields below have a meaning only if
        // the parser did as expected.
        ASSERT_EQ(parse(c.arguments, options), c.accepted);
        if (!c.accepted) continue;
        EXPECT_EQ(options.threads, c.threads);
        EXPECT_EQ(options.csv, c.csv);
        EXPECT_EQ(options.exact, c.exact);
        EXPECT_EQ(options.summary, c.summary);
        EXPECT_EQ(options.summaryByRatio, c.summaryByRatio);
    }
}

// --calibrate takes one name per occurrence, with its bounds or the
// default ones; bad bounds, an unknown objective and a missing value are
// refused by the parser.
TEST(RunOptions, CalibrationOptions) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        std::vector<std::string> names;
        // The bounds of the last factor alone; in the row with Dead and Live these are Live's
        // defaults, and Dead's 0.5 and 2 are not compared.
        double lastLower, lastUpper;
        bool asymmetric;
    };
    // In the first row "case.txt" must not become a second name, which shows that the option takes
    // just one value. "a=b=0.0005:1e3" is split at its last "=", giving the name "a=b". A lower
    // bound of 0.0005 passes while 0.0004 does not, and the upper bound must be finite and greater
    // than the lower one.
    const Case cases[] = {
        {{"--calibrate", "Resistance", "case.txt"}, true, {"Resistance"}, 0.01, 100, false},
        {{"--calibrate", "Dead=0.5:2", "--calibrate=Live", "--objective", "asym"}, true, {"Dead", "Live"}, 0.01, 100, true},
        {{"--calibrate", "a=b=0.0005:1e3"}, true, {"a=b"}, 0.0005, 1000, false},
        {{"--calibrate", "R=0.0004:1"}, false, {}, 0, 0, false},
        {{"--calibrate", "R=2:1"}, false, {}, 0, 0, false},
        {{"--calibrate", "R=1:1"}, false, {}, 0, 0, false},
        {{"--calibrate", "R=1:inf"}, false, {}, 0, 0, false},
        {{"--calibrate", "R=1"}, false, {}, 0, 0, false},
        {{"--calibrate", "=1:2"}, false, {}, 0, 0, false},
        {{"--objective", "squares"}, false, {}, 0, 0, false},
        {{"--weights"}, false, {}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        RunOptions options;
        ASSERT_EQ(parse(c.arguments, options), c.accepted);
        if (!c.accepted) continue;
        std::vector<std::string> names;
        // Names are compared as a list, so their order on the command line counts as well.
        for (const calibration::FactorRequest& request : options.calibration.factors) names.push_back(request.name);
        EXPECT_EQ(names, c.names);
        // Exact equality holds here because the parsed text and the literal in the table round to
        // the same double.
        EXPECT_EQ(options.calibration.factors.back().lower, c.lastLower);
        EXPECT_EQ(options.calibration.factors.back().upper, c.lastUpper);
        EXPECT_EQ(options.calibration.objective == calibration::ObjectiveKind::asymmetric, c.asymmetric);
    }
}

}  // namespace

namespace {

// --pf shows its values in the CSV file or the summary page: alone it is refused.
TEST(RunOptions, PfNeedsAnOutputThatShowsIt) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    // Either output is enough and the order of the options does not matter; --exact does not count
    // as an output, so with it --pf is still refused.
    const Case cases[] = {{{"--pf", "--csv"}, true}, {{"--summary", "--pf"}, true}, {{"--pf"}, false},
                          {{"--pf", "--exact"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        RunOptions options;
        ASSERT_EQ(parse(c.arguments, options), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(options.pf);
        }
    }
}

}  // namespace

namespace {

TEST(RunOptions, TheCalibrationsIndex) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
        // Compared for accepted rows only; the refused row with "tvedt" holds form merely to fill
        // the field.
        calibration::IndexKind index;
    };
    // The first row fixes form as the default. The last one shows that --index is accepted without
    // --calibrate and still reaches the record.
    const Case cases[] = {{{"--calibrate", "R"}, true, calibration::IndexKind::form},
                          {{"--calibrate", "R", "--index", "form"}, true, calibration::IndexKind::form},
                          {{"--calibrate", "R", "--index", "sorm"}, true, calibration::IndexKind::sorm},
                          {{"--calibrate", "R", "--index=integral"}, true, calibration::IndexKind::integral},
                          {{"--calibrate", "R", "--index", "tvedt"}, false, calibration::IndexKind::form},
                          {{"--index", "sorm"}, true, calibration::IndexKind::sorm}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        RunOptions options;
        ASSERT_EQ(parse(c.arguments, options), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.calibration.index, c.index);
        }
    }
}

}  // namespace
