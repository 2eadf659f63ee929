// ioreplay: the I/O floor of a program run. It replays the file calls that
// one run of the program made (opens, closes, reads, writes, gathered writes,
// positioned reads and writes, seeks, truncations, locks), with the same sizes on the same
// files and no computing, and prints how long the replay took.
//
//   ioreplay [--repeat N] [--stats] [--bytes] TRACE
//
// TRACE is an strace log of the run, recorded (-v, so that a gathered
// write shows the lengths of its parts) with
//   strace -qq -v -s 0 -X raw -o TRACE
//          -e trace=openat,open,close,read,write,writev,pread64,pwrite64,lseek,ftruncate,flock
//          program args
// The whole trace is parsed into memory before the clock starts. Only files
// named by relative paths are replayed: the program is run on relative names,
// while the dynamic loader names its libraries and caches absolutely. Calls
// this tool does not know are left out. Names are opened from the current
// folder, so replaying in a scratch folder that links to the program's input
// leaves the program's own outputs alone. The standard streams are replayed
// on /dev/null. Written bytes are filler of the recorded sizes.
//
// Prints one line per repetition with the replay time in seconds; --stats
// adds the number of calls and bytes of each kind on standard error.
// --bytes replays the byte floor instead: the same files opened, locked and
// closed, and each file's bytes read and written as the run did, all told,
// in calls of 64 KB (a file read twice over is read from its start again).
//
//   ioreplay [--repeat N] --run PROGRAM ARG...
//
// times the program itself on the same clock: it starts PROGRAM with its
// standard streams on /dev/null and prints, per repetition, the seconds from
// start to exit and the peak resident memory in KB. Timing the child directly
// keeps the cost of a shell or timing wrapper out of the figure.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Kind : std::uint8_t {
    open, close, read, write, writev, pread, pwrite, lseek, ftruncate, flock,
    readAll, writeAll,  // of the byte floor: a file's bytes in kByteFloorCall calls
    count
};

const char* const kKindNames[] = {"open",  "close",     "read",  "write",   "writev",  "pread64", "pwrite64",
                                  "lseek", "ftruncate", "flock", "readall", "writeall"};

// The call size of the byte floor.
constexpr std::size_t kByteFloorCall = 65536;

// One call. For open: size indexes the open table and fd is the descriptor
// the traced run got. For readAll and writeAll: size is the bytes of the
// file's reads or writes, all told. For writev: size is the bytes of all its parts and
// offset indexes the table of part lengths. For pread/pwrite/lseek/ftruncate: offset is the
// position or length; for lseek size is the whence; for flock, the operation.
struct Call {
    Kind kind;
    std::uint16_t fd;
    std::uint32_t size;
    std::int64_t offset;
};

struct Open {
    std::string path;
    int flags;
    int mode;
};

struct Trace {
    std::vector<Call> calls;
    std::vector<Open> opens;
    std::vector<std::vector<std::uint32_t>> partLengths;  // of each writev, in order
    std::size_t maxSize = 1;
    int maxFd = 2;
};

// A traced call split into its name, its top-level arguments and its result.
struct Line {
    std::string name;
    std::vector<std::string> args;
    long long result = -1;
};

bool splitLine(const std::string& text, Line& line) {
    std::size_t open = text.find('(');
    if (open == std::string::npos || open == 0) return false;
    line.name = text.substr(0, open);
    line.args.clear();
    std::string arg;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            arg += c;
            if (c == '\\' && i + 1 < text.size()) arg += text[++i];
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '{' || c == '[' || c == '(') ++depth;
        if ((c == ',' || c == ')') && depth == 0) {
            std::size_t first = arg.find_first_not_of(' ');
            line.args.push_back(first == std::string::npos ? std::string() : arg.substr(first));
            arg.clear();
            if (c == ')') {
                std::size_t equals = text.find('=', i);
                if (equals == std::string::npos) return false;
                line.result = std::strtoll(text.c_str() + equals + 1, nullptr, 0);
                return true;
            }
            continue;
        }
        if (c == '}' || c == ']' || c == ')') --depth;
        arg += c;
    }
    return false;
}

// The bytes of a quoted strace string ("a\"b" gives a"b).
std::string unquote(const std::string& quoted) {
    std::string out;
    for (std::size_t i = 1; i < quoted.size() && quoted[i] != '"'; ++i) {
        if (quoted[i] != '\\' || i + 1 >= quoted.size()) {
            out += quoted[i];
            continue;
        }
        char c = quoted[++i];
        if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'r') out += '\r';
        else if (c == 'x') {
            out += static_cast<char>(std::strtol(quoted.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            std::size_t digits = 1;
            while (digits < 3 && i + digits < quoted.size() && quoted[i + digits] >= '0' && quoted[i + digits] <= '7') ++digits;
            out += static_cast<char>(std::strtol(quoted.substr(i, digits).c_str(), nullptr, 8));
            i += digits - 1;
        } else out += c;
    }
    return out;
}

long long number(const std::string& text) { return std::strtoll(text.c_str(), nullptr, 0); }

class Parser {
public:
    explicit Parser(Trace& trace) : trace_(trace) {}

    void add(const Line& line) {
        if (line.name == "openat" && line.args.size() >= 3) addOpen(line, 1);
        else if (line.name == "open" && line.args.size() >= 2) addOpen(line, 0);
        else if (line.args.empty() || !followed(number(line.args[0]))) return;
        else if (line.name == "close") addClose(line);
        else if (line.name == "read" && line.args.size() == 3) push(Kind::read, line, number(line.args[2]), 0);
        else if (line.name == "write" && line.args.size() == 3) push(Kind::write, line, number(line.args[2]), 0);
        else if (line.name == "writev" && line.args.size() == 3) addWritev(line);
        else if (line.name == "pread64" && line.args.size() == 4)
            push(Kind::pread, line, number(line.args[2]), number(line.args[3]));
        else if (line.name == "pwrite64" && line.args.size() == 4)
            push(Kind::pwrite, line, number(line.args[2]), number(line.args[3]));
        else if (line.name == "lseek" && line.args.size() == 3)
            push(Kind::lseek, line, number(line.args[2]), number(line.args[1]));
        else if (line.name == "ftruncate" && line.args.size() == 2) push(Kind::ftruncate, line, 0, number(line.args[1]));
        else if (line.name == "flock" && line.args.size() == 2) push(Kind::flock, line, number(line.args[1]), 0);
    }

private:
    // Descriptors of the run's own files and the standard streams are
    // followed; those of files named absolutely are not.
    bool followed(long long fd) const {
        if (fd < 0 || fd > 65535) return false;
        return static_cast<std::size_t>(fd) >= ignored_.size() || !ignored_[static_cast<std::size_t>(fd)];
    }

    void mark(long long fd, bool ignore) {
        if (fd < 0 || fd > 65535) return;
        if (static_cast<std::size_t>(fd) >= ignored_.size()) ignored_.resize(static_cast<std::size_t>(fd) + 1);
        ignored_[static_cast<std::size_t>(fd)] = ignore;
    }

    void addOpen(const Line& line, std::size_t pathArg) {
        std::string path = unquote(line.args[pathArg]);
        int flags = static_cast<int>(number(line.args[pathArg + 1]));
        int mode = line.args.size() > pathArg + 2 ? static_cast<int>(number(line.args[pathArg + 2])) : 0;
        if (!path.empty() && path[0] == '/') {
            mark(line.result, true);
            return;
        }
        mark(line.result, false);
        trace_.opens.push_back({path, flags, mode});
        std::uint16_t fd = line.result < 0 || line.result > 65535 ? 0xFFFF : static_cast<std::uint16_t>(line.result);
        trace_.calls.push_back({Kind::open, fd, static_cast<std::uint32_t>(trace_.opens.size() - 1), 0});
        if (fd != 0xFFFF) trace_.maxFd = std::max<int>(trace_.maxFd, fd);
    }

    // The lengths of the parts, from "[{iov_base=..., iov_len=N}, ...]".
    void addWritev(const Line& line) {
        std::vector<std::uint32_t> lengths;
        long long total = 0;
        const std::string& parts = line.args[1];
        const std::string key = "iov_len=";
        for (std::size_t at = parts.find(key); at != std::string::npos; at = parts.find(key, at + key.size())) {
            const long long length = number(parts.substr(at + key.size()));
            if (length < 0 || length > 0x7FFFFFFF) return;
            lengths.push_back(static_cast<std::uint32_t>(length));
            total += length;
            trace_.maxSize = std::max<std::size_t>(trace_.maxSize, static_cast<std::size_t>(length));
        }
        if (lengths.empty() || total > 0x7FFFFFFF) return;
        trace_.partLengths.push_back(std::move(lengths));
        const std::uint16_t fd = static_cast<std::uint16_t>(number(line.args[0]));
        trace_.calls.push_back({Kind::writev, fd, static_cast<std::uint32_t>(total),
                                static_cast<std::int64_t>(trace_.partLengths.size() - 1)});
        trace_.maxFd = std::max<int>(trace_.maxFd, fd);
    }

    void addClose(const Line& line) {
        push(Kind::close, line, 0, 0);
        mark(number(line.args[0]), false);
    }

    void push(Kind kind, const Line& line, long long size, long long offset) {
        if (size < 0 || size > 0x7FFFFFFF) return;
        std::uint16_t fd = static_cast<std::uint16_t>(number(line.args[0]));
        trace_.calls.push_back({kind, fd, static_cast<std::uint32_t>(size), offset});
        trace_.maxFd = std::max<int>(trace_.maxFd, fd);
        if (kind != Kind::lseek && kind != Kind::flock) trace_.maxSize = std::max<std::size_t>(trace_.maxSize, size);
    }

    Trace& trace_;
    std::vector<bool> ignored_;
};

bool loadTrace(const std::string& path, Trace& trace) {
    std::ifstream in(path);
    if (!in) return false;
    Parser parser(trace);
    std::string text;
    Line line;
    while (std::getline(in, text)) {
        if (splitLine(text, line)) parser.add(line);
    }
    return true;
}

// The byte floor of a trace: the same opens and closes, and in place of its
// reads and writes of each file, before the file's close (or at the end),
// the same number of bytes read and written in calls of kByteFloorCall
// bytes. Seeks are left out; locks and cuts stay.
Trace byteFloorOf(const Trace& trace) {
    Trace floor;
    floor.opens = trace.opens;
    floor.maxFd = trace.maxFd;
    floor.maxSize = kByteFloorCall;
    std::vector<std::uint64_t> read(static_cast<std::size_t>(trace.maxFd) + 1), written(read.size());
    auto moveBytes = [&](std::uint16_t fd) {
        if (fd >= read.size()) return;
        for (auto [kind, total] : {std::pair{Kind::readAll, &read[fd]}, std::pair{Kind::writeAll, &written[fd]}}) {
            for (; *total > 0; *total -= std::min<std::uint64_t>(*total, 0x40000000)) {
                floor.calls.push_back({kind, fd, static_cast<std::uint32_t>(std::min<std::uint64_t>(*total, 0x40000000)), 0});
            }
        }
    };
    for (const Call& call : trace.calls) {
        const bool own = call.fd < read.size();
        switch (call.kind) {
        case Kind::read:
        case Kind::pread:
            if (own) read[call.fd] += call.size;
            break;
        case Kind::write:
        case Kind::writev:
        case Kind::pwrite:
            if (own) written[call.fd] += call.size;
            break;
        case Kind::lseek: break;
        case Kind::close:
            moveBytes(call.fd);
            floor.calls.push_back(call);
            break;
        default: floor.calls.push_back(call); break;
        }
    }
    for (std::size_t fd = 0; fd < read.size(); ++fd) moveBytes(static_cast<std::uint16_t>(fd));
    return floor;
}

class Replayer {
public:
    explicit Replayer(const Trace& trace)
        : trace_(trace), buffer_(trace.maxSize, 'x'), fds_(static_cast<std::size_t>(trace.maxFd) + 1, -1) {}

    double run() {
        resetStreams();
        auto start = std::chrono::steady_clock::now();
        for (const Call& call : trace_.calls) perform(call);
        auto stop = std::chrono::steady_clock::now();
        closeAll();
        return std::chrono::duration<double>(stop - start).count();
    }

private:
    void resetStreams() {
        closeAll();
        for (int fd = 0; fd <= 2; ++fd) fds_[static_cast<std::size_t>(fd)] = ::open("/dev/null", O_RDWR);
    }

    void closeAll() {
        for (int& fd : fds_) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }

    // The results are those of the replayed calls; the floor only times them.
    void perform(const Call& call) {
        int& fd = fds_[call.fd < fds_.size() ? call.fd : 0];
        char* data = buffer_.data();
        switch (call.kind) {
        case Kind::open: {
            const Open& open = trace_.opens[call.size];
            int got = ::open(open.path.c_str(), open.flags, open.mode);
            // An output that the traced run found may not be in the scratch
            // folder yet; it is made there, so that the writes to it count.
            if (got < 0 && call.fd != 0xFFFF && (open.flags & O_ACCMODE) != O_RDONLY)
                got = ::open(open.path.c_str(), open.flags | O_CREAT, 0666);
            if (call.fd == 0xFFFF) {
                if (got >= 0) ::close(got);
            } else {
                fd = got;
            }
            break;
        }
        case Kind::close:
            ::close(fd);
            fd = -1;
            break;
        case Kind::read: (void)!::read(fd, data, call.size); break;
        case Kind::write: (void)!::write(fd, data, call.size); break;
        case Kind::writev: gatheredWrite(fd, trace_.partLengths[static_cast<std::size_t>(call.offset)]); break;
        case Kind::pread: (void)!::pread(fd, data, call.size, call.offset); break;
        case Kind::pwrite: (void)!::pwrite(fd, data, call.size, call.offset); break;
        case Kind::lseek: ::lseek(fd, call.offset, static_cast<int>(call.size)); break;
        case Kind::ftruncate: (void)!::ftruncate(fd, call.offset); break;
        case Kind::flock: ::flock(fd, static_cast<int>(call.size)); break;
        case Kind::readAll: readAll(fd, call.size); break;
        case Kind::writeAll: writeAll(fd, call.size); break;
        case Kind::count: break;
        }
    }

    // The parts all point into the filler, as many and as long as recorded.
    void gatheredWrite(int fd, const std::vector<std::uint32_t>& lengths) {
        parts_.resize(lengths.size());
        for (std::size_t k = 0; k < lengths.size(); ++k) parts_[k] = {buffer_.data(), lengths[k]};
        (void)!::writev(fd, parts_.data(), static_cast<int>(parts_.size()));
    }

    // The bytes in calls of kByteFloorCall, from the start of the file again
    // whenever its end is met (a program that reads its input twice).
    void readAll(int fd, std::size_t total) {
        bool fromStart = false;
        while (total > 0) {
            const ssize_t n = ::read(fd, buffer_.data(), std::min(total, kByteFloorCall));
            if (n > 0) {
                total -= static_cast<std::size_t>(n);
                fromStart = false;
            } else if (fromStart || ::lseek(fd, 0, SEEK_SET) != 0) {
                return;  // an empty or unreadable file
            } else {
                fromStart = true;
            }
        }
    }

    void writeAll(int fd, std::size_t total) {
        while (total > 0) {
            const ssize_t n = ::write(fd, buffer_.data(), std::min(total, kByteFloorCall));
            if (n <= 0) return;
            total -= static_cast<std::size_t>(n);
        }
    }

    const Trace& trace_;
    std::vector<char> buffer_;
    std::vector<int> fds_;
    std::vector<iovec> parts_;
};

void printStats(const Trace& trace) {
    const int kinds = static_cast<int>(Kind::count);
    std::vector<long long> calls(kinds, 0), bytes(kinds, 0);
    for (const Call& call : trace.calls) {
        int k = static_cast<int>(call.kind);
        ++calls[k];
        if (call.kind != Kind::open && call.kind != Kind::lseek && call.kind != Kind::flock) bytes[k] += call.size;
    }
    for (int k = 0; k < kinds; ++k) {
        if (calls[k] > 0) std::fprintf(stderr, "%-10s %12lld calls %14lld bytes\n", kKindNames[k], calls[k], bytes[k]);
    }
}

// One run of a program: seconds from start to exit, and its peak memory.
bool runOnce(char** command) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        int null = ::open("/dev/null", O_RDWR);
        for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
        ::execvp(command[0], command);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child) return false;
    auto stop = std::chrono::steady_clock::now();
    std::printf("%.6f %ld\n", std::chrono::duration<double>(stop - start).count(), usage.ru_maxrss);
    return WIFEXITED(status) && WEXITSTATUS(status) != 127;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 1;
    bool stats = false;
    bool bytes = false;
    std::string tracePath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--stats") stats = true;
        else if (arg == "--bytes") bytes = true;
        else if (arg == "--run" && i + 1 < argc) {
            for (int r = 0; r < repeat; ++r) {
                if (!runOnce(argv + i + 1)) return 1;
            }
            return 0;
        } else tracePath = arg;
    }
    Trace trace;
    if (tracePath.empty() || !loadTrace(tracePath, trace)) {
        std::fprintf(stderr, "usage: ioreplay [--repeat N] [--stats] [--bytes] TRACE\n"
                             "       ioreplay [--repeat N] --run PROGRAM ARG...\n");
        return 2;
    }
    if (bytes) trace = byteFloorOf(trace);
    if (stats) printStats(trace);
    Replayer replayer(trace);
    for (int r = 0; r < repeat; ++r) std::printf("%.6f\n", replayer.run());
    return 0;
}
