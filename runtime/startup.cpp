#include "runtime/startup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "runtime/console.h"

namespace {

// Where the stem of a name ends: its first "." after the last "/", so that a
// dot in a folder name never cuts the name. Text::npos when there is none.
std::size_t stemDot(const Text& name) {
    const std::size_t slash = name.rfind('/');
    return name.find('.', slash == Text::npos ? 0 : slash + 1);
}

// Writes "program: cannot open <what> '<name>': <reason>".
void tellRefused(const Text& program, const RunFile& file, const Text& why) {
    diagnose(program, "cannot open " + file.what + " " + quoted(file.name) + ": " + why);
}

// Refuses an output that names the open input, which opening it would empty.
bool notTheInput(const FileTable& files, const Text& program, const RunFile& input, const RunFile& output) {
    if (!files.holdsFile(input.fileNumber, output.name)) return true;
    tellRefused(program, output, "it is the same file as the " + input.what + " " + quoted(input.name));
    return false;
}

// Opens the descriptor on /dev/null when it is closed.
void keepOpen(int fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

// Tells the open's refusal when opened is false; returns opened.
bool toldIfRefused(bool opened, const FileTable& files, const Text& program, const RunFile& file) {
    if (!opened) tellRefused(program, file, files.lastOpenError());
    return opened;
}

// Tells why the file's name cannot be opened at all; true when it may be tried.
bool nameUsable(const Text& program, const RunFile& file) {
    const Text why = nameRefusal(file.name);
    if (!why.empty()) tellRefused(program, file, why);
    return why.empty();
}

// Checks the input's name, then each output's, and tells about the first
// that cannot be opened at all; true when every name may be tried.
bool namesUsable(const Text& program, const RunFile& input, const std::vector<RunFile>& outputs) {
    if (!nameUsable(program, input)) return false;
    for (const RunFile& output : outputs)
        if (!nameUsable(program, output)) return false;
    return true;
}

}  // namespace

Text joinedByBlanks(const std::vector<Text>& arguments) {
    Text text;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ' ';
        text += arguments[i];
    }
    return text;
}

Text obtainFileName(const Text& commandText, const Text& prompt) {
    const Text name = trimBlanks(commandText);
    if (!name.empty()) return name;
    consoleWrite(prompt);
    return trimBlanks(consoleReadField());
}

Text reportNameFor(const Text& caseFileName) {
    const std::size_t dot = stemDot(caseFileName);
    return dot == Text::npos ? caseFileName + ".HTM" : caseFileName.substr(0, dot + 1) + "HTM";
}

Text outputNameFor(const Text& inputName, const Text& ending) {
    return inputName.substr(0, stemDot(inputName)) + ending;
}

void startProcess() {
    // Descriptors are given lowest first, so 0 is made open before 1, and 1 before 2.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) keepOpen(fd);
    ignoreInterrupts();
}

void diagnose(const Text& program, const Text& message) {
    errorWrite(withControlBytesShown(program + ": " + message) + "\n");
}

Text withControlBytesShown(const Text& text) {
    static const char kHex[] = "0123456789ABCDEF";
    Text shown;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7f) {
            shown += c;
            continue;
        }
        shown += "\\x";
        shown += kHex[b >> 4];
        shown += kHex[b & 0xf];
    }
    return shown;
}

Text quoted(const Text& name) { return "'" + name + "'"; }

bool openRunFiles(FileTable& files, const Text& program, InputOpen openInput, const RunFile& input,
                  const RunFile& output, InputCheck check) {
    return openRunFiles(files, program, openInput, input, std::vector<RunFile>{output}, check);
}

bool openRunFiles(FileTable& files, const Text& program, InputOpen openInput, const RunFile& input,
                  const std::vector<RunFile>& outputs, InputCheck check) {
    if (!namesUsable(program, input, outputs)) return false;
    if (!toldIfRefused((files.*openInput)(input.name, input.fileNumber), files, program, input)) return false;
    const Text unfit = check ? check(files, input) : Text();
    if (!unfit.empty()) {
        diagnose(program, unfit);
        files.closeFile(input.fileNumber);
        return false;
    }
    // Every output is held before any is emptied, so a run that cannot open
    // one of them leaves them all as they were.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (notTheInput(files, program, input, outputs[i]) &&
            toldIfRefused(files.openOutputHeld(outputs[i].name, outputs[i].fileNumber), files, program, outputs[i]))
            continue;
        for (std::size_t k = 0; k < i; ++k) files.closeFile(outputs[k].fileNumber);
        files.closeFile(input.fileNumber);
        return false;
    }
    for (const RunFile& output : outputs)
        if (!toldIfRefused(files.emptyOutput(output.fileNumber), files, program, output)) return false;
    return true;
}

Text writeRefusal(const FileTable& files, const RunFile& output) {
    const Text why = files.writeRefusal(output.fileNumber);
    if (why.empty()) return Text();
    return "cannot write " + output.what + " " + quoted(output.name) + ": " + why;
}

int tellTroubles(const Text& program, const std::vector<Text>& troubles) {
    int status = 0;
    for (const Text& trouble : troubles) {
        if (trouble.empty()) continue;
        diagnose(program, trouble);
        status = 1;
    }
    return status;
}
