// The command line as the user meets it, for each of the three programs:
// --help and --version answer on standard output with status 0; an unknown
// option is a usage error with status 2 that touches no file; options may
// stand anywhere before "--", after which a file name may begin with "-";
// several files are run in turn, arguments that
// together name an existing file are that one file, and two files whose
// outputs would share a name are a usage error before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/robustness/programrun.h"

namespace {

// A name of a case below: "IN" stands for the program's input name and "OUT"
// for its output name ("my IN" is "my case.txt" for veskalor).
std::string named(const Program& program, std::string pattern) {
    for (const auto& [mark, name] : {std::pair{"IN", program.input}, std::pair{"OUT", program.output}})
        if (const std::size_t at = pattern.find(mark); at != std::string::npos) pattern.replace(at, std::string(mark).size(), name);
    return pattern;
}

std::vector<std::string> named(const Program& program, const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    for (const std::string& pattern : patterns) names.push_back(named(program, pattern));
    return names;
}

// A folder holding the program's input under each of the given names.
void prepareInputs(const RunFolder& folder, const Program& program, const std::vector<std::string>& names) {
    for (const std::string& name : names) writeBytes(folder.path(name), inputBytes(program));
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    struct Case {
        const char* option;
        const char* shows;  // after the program's name
    };
    const Case cases[] = {{"--help", " [OPTIONS] [FILE...]"}, {"--version", " 1."}};
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.label) + " " + c.option);
            RunFolder folder;
            const ProgramOutcome run = runProgramWith(program, {c.option}, folder);
            EXPECT_EQ(run.status, 0);
            EXPECT_NE(run.output.find(program.label + std::string(c.shows)), std::string::npos) << run.output;
            EXPECT_EQ(run.diagnostics, "");
            EXPECT_TRUE(folder.isEmpty());
        }
    }
}

TEST(CommandLine, UsageErrorsRunNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> inputs;
        const char* told;
    };
    const Case cases[] = {
        {{"--unknown", "IN"}, {"IN"}, "--unknown"},
        {{"IN", "--unknown"}, {"IN"}, "--unknown"},
        {{"a.IN", "a.dat"}, {"a.IN", "a.dat"}, "would both write"},
        {{"aIN", " ", "bIN"}, {"aIN", "bIN"}, "blank"},
    };
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.label) + " " + c.told);
            const std::vector<std::string> inputs = named(program, c.inputs);
            RunFolder folder;
            prepareInputs(folder, program, inputs);
            const ProgramOutcome run = runProgramWith(program, named(program, c.arguments), folder);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.messageLines(program), 1) << run.diagnostics;
            EXPECT_NE(run.diagnostics.find(c.told), std::string::npos) << run.diagnostics;
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(folder.names(), std::set<std::string>(inputs.begin(), inputs.end()));
        }
    }
}

TEST(CommandLine, FilesAreRunInTurn) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> inputs;   // those that exist
        std::vector<std::string> outputs;  // those written
        int status;
        int messageLines;
    };
    const Case cases[] = {
        {"a name that begins with -", {"--", "-IN"}, {"-IN"}, {"-OUT"}, 0, 0},
        {"two files", {"aIN", "bIN"}, {"aIN", "bIN"}, {"aOUT", "bOUT"}, 0, 0},
        {"the first of two missing", {"aIN", "bIN"}, {"bIN"}, {"bOUT"}, 1, 1},
        {"an option after a file is an option", {"IN", "--version"}, {"IN"}, {}, 0, 0},
        {"after -- an option is a file name", {"IN", "--", "--version"}, {"IN"}, {"OUT"}, 1, 1},
        {"a name with a blank, split by an option", {"my", "--", "IN"}, {"my IN"}, {"my OUT"}, 0, 0},
        {"a name with a blank, typed without quotes", {"my", "IN"}, {"my IN"}, {"my OUT"}, 0, 0},
    };
    for (const Program& program : kPrograms) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.label) + ": " + c.what);
            const std::vector<std::string> inputs = named(program, c.inputs);
            RunFolder folder;
            prepareInputs(folder, program, inputs);
            const ProgramOutcome run = runProgramWith(program, named(program, c.arguments), folder);
            EXPECT_EQ(run.status, c.status);
            EXPECT_EQ(run.messageLines(program), c.messageLines) << run.diagnostics;
            std::set<std::string> expected(inputs.begin(), inputs.end());
            for (const std::string& output : named(program, c.outputs)) {
                expected.insert(output);
                EXPECT_FALSE(readBytes(folder.path(output)).empty()) << output;
            }
            EXPECT_EQ(folder.names(), expected);
        }
    }
}

TEST(CommandLine, VeskalorOptionsStandAnywhereBeforeTheDoubleDash) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> inputs;
        std::vector<std::string> outputs;
        int status;
    };
    const Case cases[] = {
        {{"case.txt", "--csv"}, {"case.txt"}, {"case.HTM", "case.csv", "case-variables.csv"}, 0},
        {{"--summary", "case.txt", "--threads", "2"}, {"case.txt"}, {"case.HTM", "case-summary.html"}, 0},
        {{"a.txt", "--threads=1", "b.txt", "--csv"},
         {"a.txt", "b.txt"},
         {"a.HTM", "a.csv", "a-variables.csv", "b.HTM", "b.csv", "b-variables.csv"},
         0},
        {{"my", "--csv", "case.txt"}, {"my case.txt"}, {"my case.HTM", "my case.csv", "my case-variables.csv"}, 0},
        {{"case.txt", "--", "--csv"}, {"case.txt"}, {"case.HTM"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        RunFolder folder;
        prepareInputs(folder, kVeskalor, c.inputs);
        const ProgramOutcome run = runProgramWith(kVeskalor, c.arguments, folder);
        EXPECT_EQ(run.status, c.status) << run.diagnostics;
        EXPECT_EQ(run.messageLines(kVeskalor), c.status) << run.diagnostics;
        std::set<std::string> expected(c.inputs.begin(), c.inputs.end());
        expected.insert(c.outputs.begin(), c.outputs.end());
        EXPECT_EQ(folder.names(), expected);
    }
}

TEST(CommandLine, OutputsCollideAsFilesWhateverTheirNames) {
    // A folder of the input IN and of STEM.dat, which gives the same output
    // name, an empty folder sub and a link "link" to the folder itself;
    // "ABS/" stands for the folder's absolute path. Before, only outputs of
    // the same name as text were caught: the second run wrote over the first
    // one's output, status 0.
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"a name with ./", {"IN", "./STEM.dat"}},
        {"a name through a folder and ..", {"IN", "sub/../STEM.dat"}},
        {"an absolute name", {"ABS/IN", "STEM.dat"}},
        {"a name through a linked folder", {"IN", "link/STEM.dat"}},
    };
    for (const Program& program : kPrograms) {
        const std::string stem = std::string(program.input).substr(0, std::string(program.input).find('.'));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program.label) + ": " + c.what);
            RunFolder folder;
            const std::set<std::string> inputs = {program.input, stem + ".dat"};
            for (const std::string& input : inputs) writeBytes(folder.path(input), inputBytes(program));
            fs::create_directory(folder.path("sub"));
            fs::create_directory_symlink(".", folder.path("link"));
            std::vector<std::string> arguments;
            for (std::string argument : c.arguments) {
                if (const std::size_t at = argument.find("STEM"); at != std::string::npos) argument.replace(at, 4, stem);
                argument = named(program, argument);
                if (argument.rfind("ABS/", 0) == 0) argument = folder.path(argument.substr(4));
                arguments.push_back(argument);
            }
            const ProgramOutcome run = runProgramWith(program, arguments, folder);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.messageLines(program), 1) << run.diagnostics;
            EXPECT_NE(run.diagnostics.find("would both write '"), std::string::npos) << run.diagnostics;
            EXPECT_NE(run.diagnostics.find(std::string(program.output) + "' (see"), std::string::npos) << run.diagnostics;
            std::set<std::string> expected = inputs;
            expected.insert({"sub", "link"});
            EXPECT_EQ(folder.names(), expected);
        }
    }
}

TEST(CommandLine, AnInputThatAnotherRunWritesIsAUsageError) {
    // Every output of a run counts, those that veskalor's options add too;
    // "./" in front of a name is the folder's own.
    struct Case {
        const Program& program;
        std::vector<std::string> arguments;
        const char* told;
    };
    const Case cases[] = {
        {kVeskalor, {"--exact", "x.txt", "x-exact.txt"}, "'x.txt' and 'x-exact.txt' would both write 'x-exact.HTM'"},
        {kVeskalor, {"--csv", "x.txt", "./x-variables.csv"}, "'x.txt' and './x-variables.csv' would both write 'x-variables.csv'"},
        {kVeskalor, {"x.txt", "--summary", "x-summary.html"},
         "'x.txt' would write 'x-summary.html', which is given as the input 'x-summary.html'"},
        {kFosmcalc, {"x.txt", "./xFOSM.dat"}, "'x.txt' would write 'xFOSM.dat', which is given as the input './xFOSM.dat'"},
        {kBoldpick, {"x.htm", "./xVSK.dat"}, "'x.htm' would write 'xVSK.dat', which is given as the input './xVSK.dat'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        RunFolder folder;
        std::set<std::string> inputs;
        for (const std::string& argument : c.arguments)
            if (argument.rfind("--", 0) != 0) inputs.insert(argument.rfind("./", 0) == 0 ? argument.substr(2) : argument);
        for (const std::string& input : inputs) writeBytes(folder.path(input), inputBytes(c.program));
        const ProgramOutcome run = runProgramWith(c.program, c.arguments, folder);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.messageLines(c.program), 1) << run.diagnostics;
        EXPECT_NE(run.diagnostics.find(c.told), std::string::npos) << run.diagnostics;
        EXPECT_EQ(folder.names(), inputs);
    }
}

}  // namespace
