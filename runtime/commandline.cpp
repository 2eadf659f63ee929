#include "runtime/commandline.h"

#include <sys/stat.h>

#include <exception>
#include <functional>
#include <map>
#include <new>
#include <tuple>
#include <utility>

#include "runtime/console.h"
#include "runtime/fileplace.h"
#include "runtime/startup.h"

namespace {

const int kUsageError = 2;

// True when the name names something other than a folder.
bool namesExistingFile(const Text& name) {
    struct stat status {};
    return !name.empty() && stat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// A usage error: "program: message" and where to find the usage.
void tellUsageError(const ProgramLine& line, const Text& message) {
    diagnose(line.program, message + " (see '" + line.program + " --help')");
}

// The files of the runs by where they are: each output with the run that
// writes it, so that an output of one run that another also writes, or
// reads as its input, is found whatever its names look like.
class RunPlaces {
public:
    struct Claim {
        std::size_t run;
        Text name;  // as the run names it
    };

    // The output of another run at the place of name, or null; the name is
    // then held for its run when it is an output.
    const Claim* claimed(std::size_t run, const Text& name, bool isOutput) {
        const FilePlace place = placeOf(name);
        const Claim* earlier = find(place, run);
        if (earlier == nullptr && isOutput) {
            byFolder_.emplace(place.folderAndName, Claim{run, name});
            if (place.exists) byFile_.emplace(std::pair{place.device, place.inode}, Claim{run, name});
        }
        return earlier;
    }

private:
    const Claim* find(const FilePlace& place, std::size_t run) const {
        const auto folder = byFolder_.find(place.folderAndName);
        if (folder != byFolder_.end() && folder->second.run != run) return &folder->second;
        if (!place.exists) return nullptr;
        const auto file = byFile_.find(std::pair{place.device, place.inode});
        return file != byFile_.end() && file->second.run != run ? &file->second : nullptr;
    }

    std::map<std::tuple<bool, dev_t, ino_t, Text>, Claim> byFolder_;
    std::map<std::pair<dev_t, ino_t>, Claim> byFile_;
};

// True, with a usage error told, when a file of one run is an output of
// another: two runs that would write one file, or a run whose input another
// would write. A run's own input among its outputs is refused when it opens.
bool runsCollide(const ProgramLine& line, const std::vector<Text>& names) {
    RunPlaces places;
    for (std::size_t run = 0; run < names.size(); ++run) {
        for (const Text& output : line.outputNamesFor(names[run])) {
            const RunPlaces::Claim* earlier = places.claimed(run, output, true);
            if (earlier == nullptr) continue;
            tellUsageError(line, ::quoted(names[earlier->run]) + " and " + ::quoted(names[run]) +
                                     " would both write " + ::quoted(earlier->name));
            return true;
        }
    }
    for (std::size_t run = 0; run < names.size(); ++run) {
        const RunPlaces::Claim* writer = places.claimed(run, names[run], false);
        if (writer == nullptr) continue;
        tellUsageError(line, ::quoted(names[writer->run]) + " would write " + ::quoted(writer->name) +
                                 ", which is given as the input " + ::quoted(names[run]));
        return true;
    }
    return false;
}

// Does the work; why it could not get the memory (or the threads) it
// needed, or the empty text. By the time the failure is caught, what the
// work held has been given back, so the message can be made.
Text failureOf(const std::function<void()>& work) {
    try {
        work();
        return Text();
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

// One run; a run that runs out of memory (or cannot start its threads) ends
// there, its files closed as they stand (each a byte prefix of its full
// contents, as after a refused write), and says so.
int runWithinMemory(const ProgramLine& line, const RunOne& runOne, const Text& commandText) {
    int status = 0;
    const Text why = failureOf([&] { status = runOne(commandText); });
    if (why.empty()) return status;
    const Text name = trimBlanks(commandText);
    const Text on = name.empty() ? Text() : " on " + quoted(name);
    diagnose(line.program, why + ": the run" + on + " stopped before its end; its output is incomplete");
    return 1;
}

// The check of every run before the first begins, within memory as a run
// is: 0 when the runs may begin, 2 when the check refused them, 1 when it
// could not be done.
int checkWithinMemory(const ProgramLine& line, const CheckRuns& checkRuns, const std::vector<Text>& texts) {
    if (!checkRuns) return 0;
    bool passed = false;
    const Text why = failureOf([&] { passed = checkRuns(texts); });
    if (!why.empty()) {
        diagnose(line.program, why + ": the check of the runs stopped before any run began; no file was written");
        return 1;
    }
    return passed ? 0 : kUsageError;
}

}  // namespace

std::vector<Text> runTexts(const ProgramLine& line, const std::vector<Text>& arguments) {
    const Text joined = joinedByBlanks(arguments);
    if (arguments.size() <= 1 || namesExistingFile(trimBlanks(joined))) return {joined};
    std::vector<Text> names;
    for (const Text& argument : arguments) {
        names.push_back(trimBlanks(argument));
        if (!names.back().empty()) continue;
        tellUsageError(line, "a file name of several is blank");
        return {};
    }
    if (runsCollide(line, names)) return {};
    return names;
}

int runCommandLine(int argc, char** argv, const ProgramLine& line, const AddOptions& addOptions,
                   const RunOne& runOne, const CheckRuns& checkRuns) {
    CLI::App app(line.description, line.program);
    app.set_version_flag("--version", line.program + " " + VSK_VERSION);
    app.footer(
        "Options may stand anywhere before \"--\", which ends them (a file named -x.txt is given as\n"
        "-- -x.txt).\n"
        "Arguments that, joined by blanks, name an existing file are that one file; otherwise each is\n"
        "a file of its own, run one after another. Without a file the program asks for one.\n"
        "Exit status: 0 when every run did all its work, 1 when one did not, 2 for a usage error.");
    std::vector<Text> arguments;
    app.add_option("FILE", arguments, line.inputHelp);
    addOptions(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        tellUsageError(line, error.what());
        return kUsageError;
    }
    const std::vector<Text> texts = runTexts(line, arguments);
    if (texts.empty()) return kUsageError;
    if (const int checked = checkWithinMemory(line, checkRuns, texts); checked != 0) return checked;
    if (line.clearsConsole) clearConsole();
    int status = 0;
    for (const Text& text : texts)
        if (runWithinMemory(line, runOne, text) != 0) status = 1;
    return status;
}
