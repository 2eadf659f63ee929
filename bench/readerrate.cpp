// readerrate: how fast the case file reader alone goes, with no solving and
// no writing.
//
//   readerrate [--repeat N] [--pass echo|analysis] CASEFILE
//
// Reads the whole case file N times (5 by default) as one pass of veskalor
// reads it, through the same cursor, gate and reader into one case record,
// and prints per repetition the seconds taken and the sets read per second.
// The file is opened once; each repetition rewinds it, so after the first
// one its bytes come from the page cache and the figure is the reader's own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "caseinput/casepass.h"
#include "caseinput/casedata.h"
#include "caseinput/casereader.h"
#include "caseinput/passgate.h"
#include "textlayer/filetable.h"

namespace {

constexpr int kCaseFile = 1;

struct Options {
    int repeats = 5;
    PassKind pass = PassKind::analysis;
    const char* caseFile = nullptr;
};

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: readerrate [--repeat N] [--pass echo|analysis] CASEFILE\n");
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            options.repeats = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--pass") == 0 && i + 1 < argc) {
            const char* pass = argv[++i];
            if (std::strcmp(pass, "echo") == 0)
                options.pass = PassKind::echo;
            else if (std::strcmp(pass, "analysis") == 0)
                options.pass = PassKind::analysis;
            else
                usage();
        } else if (options.caseFile == nullptr && argv[i][0] != '-') {
            options.caseFile = argv[i];
        } else {
            usage();
        }
    }
    if (options.caseFile == nullptr || options.repeats < 1) usage();
    return options;
}

// One pass over the file; the number of sets read.
long long readPass(FileTable& files, CaseData& data, PassKind pass) {
    CaseReader reader(files, kCaseFile, data, pass);
    PassGate gate(files, kCaseFile, nullptr);
    PassCursor cursor(reader, gate);
    long long sets = 0;
    for (PassStep step = cursor.next(); step != PassStep::passEnded; step = cursor.next())
        if (step == PassStep::set) ++sets;
    return sets;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parseOptions(argc, argv);
    FileTable files;
    if (!files.openInput(options.caseFile, kCaseFile)) {
        std::fprintf(stderr, "readerrate: cannot open %s: %s\n", options.caseFile, files.lastOpenError().c_str());
        return 1;
    }
    CaseData data;
    for (int r = 0; r < options.repeats; ++r) {
        if (r > 0 && !files.rewindInput(kCaseFile)) {
            std::fprintf(stderr, "readerrate: cannot rewind %s\n", options.caseFile);
            return 1;
        }
        const auto start = std::chrono::steady_clock::now();
        const long long sets = readPass(files, data, options.pass);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.6f %.0f\n", took.count(), static_cast<double>(sets) / took.count());
    }
    return 0;
}
