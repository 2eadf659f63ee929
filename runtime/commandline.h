#pragma once
// The command line shared by the three programs: options and input files in
// any order up to "--", which ends the options, so a file named "-x.txt" is
// given as "-- -x.txt". --help writes the usage and the options to standard output and
// --version the version, both with status 0; an option the program does not
// know is a usage error with status 2.
#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

#include "textlayer/textops.h"

// What a program tells the command line about itself.
struct ProgramLine {
    Text program;                        // its name, as its messages begin
    Text description;                    // one line for --help
    Text inputHelp;                      // what the file arguments are
    // The names of every output a run on an input writes.
    std::function<std::vector<Text>(const Text& input)> outputNamesFor;
    bool clearsConsole;                  // the screen is cleared once, before the first run
};

// The outputNamesFor of a program whose run writes one output.
inline std::function<std::vector<Text>(const Text& input)> oneOutput(Text (*nameFor)(const Text& input)) {
    return [nameFor](const Text& input) { return std::vector<Text>{nameFor(input)}; };
}

// Adds a program's own options to the parser.
using AddOptions = std::function<void(CLI::App& app)>;

// One run of the program on its command text (the empty text: the prompt);
// returns the run's exit status.
using RunOne = std::function<int(const Text& commandText)>;

// Checks the command texts of all the runs before the first begins; false,
// with the reason told, ends the program with a usage error before any run
// opens a file for writing. A check that runs out of memory ends the
// program with status 1 and one line, as a run does.
using CheckRuns = std::function<bool(const std::vector<Text>& commandTexts)>;

// The command texts of the runs that the file arguments (what is left once
// the options are taken) ask for, in order:
// none given is one run at the prompt; arguments that, joined by blanks, name
// an existing file are one run on that name (a name with blanks typed without
// quotes); otherwise one run per argument. Empty when two of those runs would
// write one file, or one would write the input of another, by whatever names
// (told as a usage error), or when an argument of several is blank.
std::vector<Text> runTexts(const ProgramLine& line, const std::vector<Text>& arguments);

// Parses the command line, answers --help and --version, and runs runOne on
// each file in turn; the status is 0 when every run did all its work, 1 when
// any did not, 2 for a usage error (nothing is run then).
int runCommandLine(int argc, char** argv, const ProgramLine& line, const AddOptions& addOptions,
                   const RunOne& runOne, const CheckRuns& checkRuns = {});
