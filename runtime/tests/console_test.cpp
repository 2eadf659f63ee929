#include "runtime/console.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "runtime/startup.h"

namespace {

using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

const char kPrompt[] = "PROMPT: ";

void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Appends what can be read now; false once the descriptor has nothing more
// to give (end of file, or the terminal's other side has gone).
bool drain(int fd, std::string& into) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
    return n > 0 || (n < 0 && errno == EAGAIN);
}

// Waits for the child until the deadline, then ends it. True when it ended on
// its own with status 0.
bool reap(pid_t child, Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        ::usleep(1000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- Through a pseudo-terminal ---------------------------------------------------

struct Typed {
    std::string field;      // what obtainFileName gave the child
    std::string screen;     // what the terminal showed
    bool restored = false;  // the child's terminal mode was put back afterwards
    bool finished = false;  // the child ended in time
};

bool sameMode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

[[noreturn]] void promptInChild(int report) {
    ::alarm(20);
    termios before;
    ::tcgetattr(STDIN_FILENO, &before);
    clearConsole();
    const Text field = obtainFileName("   ", kPrompt);
    termios after;
    ::tcgetattr(STDIN_FILENO, &after);
    writeAll(report, (sameMode(before, after) ? "y" : "n") + field);
    ::_exit(0);
}

// The master side shares the terminal's mode: the child reads key by key once
// line editing is off.
bool readsKeyByKey(int master) {
    termios mode;
    return ::tcgetattr(master, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

// Reads the screen until it shows the prompt and the child reads key by key,
// or until the deadline; true once both hold.
bool awaitPrompt(int master, std::string& screen, Clock::time_point deadline) {
    for (;;) {
        if (screen.find(kPrompt) != std::string::npos && readsKeyByKey(master)) return true;
        if (Clock::now() >= deadline) return false;
        pollfd shown = {master, POLLIN, 0};
        ::poll(&shown, 1, 5);
        drain(master, screen);
    }
}

// Runs obtainFileName with a blank command text in a child whose controlling
// terminal is a pseudo-terminal, and types the keys once the prompt shows and
// the child reads key by key. The echo is read while typing, so that a long
// entry cannot fill the terminal's output and stall both sides.
Typed answerThroughTerminal(const std::string& keys) {
    int report[2];
    if (::pipe(report) != 0) return {};
    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::close(report[0]);
        promptInChild(report[1]);
    }
    ::close(report[1]);
    if (child < 0) return {};
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    Typed typed;
    awaitPrompt(master, typed.screen, deadline);
    std::size_t sent = 0;
    std::string result;
    bool resultComplete = false;
    pollfd fds[2] = {{master, 0, 0}, {report[0], POLLIN, 0}};
    while (!resultComplete && Clock::now() < deadline) {
        fds[0].events = static_cast<short>(POLLIN | (sent < keys.size() ? POLLOUT : 0));
        ::poll(fds, 2, 50);
        if (fds[0].revents & POLLOUT) {
            const ssize_t n = ::write(master, keys.data() + sent, std::min<std::size_t>(256, keys.size() - sent));
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !drain(master, typed.screen)) fds[0].fd = -1;
        if ((fds[1].revents & (POLLIN | POLLHUP)) && !drain(report[0], result)) resultComplete = true;
    }
    typed.finished = reap(child, deadline) && resultComplete && !result.empty();
    ::close(master);
    ::close(report[0]);
    if (typed.finished) {
        typed.restored = result[0] == 'y';
        typed.field = result.substr(1);
    }
    return typed;
}

struct TypedCase {
    const char* what;
    std::string keys;
    std::string field;
};

TEST(ConsolePrompt, TheFirstFieldOfATypedLine) {
    const std::string x10000(10000, 'x');
    const TypedCase cases[] = {
        {"a typed name", "case1.txt\r", "case1.txt"},
        {"Backspace sent as 127", "cass\x7f" "e.txt\r", "case.txt"},
        {"Backspace sent as 8; Enter as 10", "cass\b" "e.txt\n", "case.txt"},
        {"Backspace on an empty entry changes nothing", "\b\x7f\b" "ab\r", "ab"},
        {"a quoted name keeps its comma", "\"my, case.txt\" tail\r", "my, case.txt"},
        {"two names: the first", "first.txt, second.txt\r", "first.txt"},
        {"blanks around the name", "   spaced.txt   \r", "spaced.txt"},
        {"an empty answer", "\r", ""},
        {"control keys, arrows and function keys give nothing",
         "a\x03" "b\x1b[A" "c\x1bOP" "d\x1b[1;5C" "e\t\x04\x1a" "f\r", "abcdef"},
        {"Backspace drops a whole UTF-8 character", "caf\xc3\xa9\x7f" "e\r", "cafe"},
        {"a line over 10000 characters keeps its first 10000", x10000 + "yyyyy\r", x10000},
        {"Backspace at the limit makes room again", x10000 + "\x7f" "yz\r", std::string(9999, 'x') + "y"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Typed typed = answerThroughTerminal(c.keys);
        ASSERT_TRUE(typed.finished);
        EXPECT_EQ(typed.field, c.field);
        EXPECT_TRUE(typed.restored);
    }
}

TEST(ConsolePrompt, TheScreenIsClearedAndShowsThePromptAndTheEcho) {
    const Typed typed = answerThroughTerminal("ab\x7f" "c\x03\x1b[D\r");
    ASSERT_TRUE(typed.finished);
    EXPECT_EQ(typed.field, "ac");
    EXPECT_EQ(typed.screen.rfind("\x1b[H\x1b[2J" + std::string(kPrompt) + "ab\b \bc\r", 0), 0u) << typed.screen;
    EXPECT_EQ(typed.screen.find("^C"), std::string::npos);
}

// ---- Without a controlling terminal ----------------------------------------------

struct Piped {
    std::string field;
    std::string out;  // standard output
    std::string err;  // standard error
    bool finished = false;
};

// Runs obtainFileName with an empty command text in a child that has no
// controlling terminal and whose standard input is the given bytes.
Piped answerWithoutTerminal(const std::string& input) {
    int in[2], out[2], err[2], report[2];
    if (::pipe(in) || ::pipe(out) || ::pipe(err) || ::pipe(report)) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        ::setsid();
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], report[0]}) ::close(fd);
        clearConsole();
        writeAll(report[1], obtainFileName("", kPrompt));
        ::_exit(0);
    }
    for (int fd : {in[0], out[1], err[1], report[1]}) ::close(fd);
    writeAll(in[1], input);  // every input here fits in the pipe
    ::close(in[1]);
    Piped piped;
    piped.finished = reap(child, Clock::now() + std::chrono::seconds(10));
    while (drain(report[0], piped.field)) {}
    while (drain(out[0], piped.out)) {}
    while (drain(err[0], piped.err)) {}
    for (int fd : {out[0], err[0], report[0]}) ::close(fd);
    return piped;
}

TEST(ConsolePrompt, WithoutATerminalOneLineOfStandardInputUnderTheSameRules) {
    const std::string y10000(10000, 'y');
    const TypedCase cases[] = {
        {"a line", "name.txt\n", "name.txt"},
        {"CR ends the line", "name.txt\rrest\n", "name.txt"},
        {"only the first line", "first\nsecond\n", "first"},
        {"Backspace 8 and 127", "a\bbc\x7f\n", "b"},
        {"a quoted name", "  \"q,x\" y\n", "q,x"},
        {"the end of input ends the line", "abc", "abc"},
        {"no input at all", "", ""},
        {"over 10000 characters", y10000 + "zz\n", y10000},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Piped piped = answerWithoutTerminal(c.keys);
        ASSERT_TRUE(piped.finished);
        EXPECT_EQ(piped.field, c.field);
        EXPECT_EQ(piped.out, "");      // not a terminal: nothing cleared, nothing shown there
        EXPECT_EQ(piped.err, kPrompt);  // the prompt goes to standard error, without echo
    }
}

// ---- The first-field rule ----------------------------------------------------------

struct FieldCase {
    std::string line;
    std::string field;
};

TEST(FirstField, QuotesCommasAndBlanks) {
    const FieldCase cases[] = {
        {"", ""},
        {"    ", ""},
        {"name.txt", "name.txt"},
        {"  name.txt  ", "name.txt"},
        {"a.txt, b.txt", "a.txt"},
        {"a b  ,c", "a b"},
        {",x", ""},
        {"\"q, r\" tail", "q, r"},
        {"  \"open to the end", "open to the end"},
        {"\"\",x", ""},
        {"x\"y\",z", "x\"y\""},  // a quote that does not come first is an ordinary character
        {"\ttab , x", "\ttab"},  // a tab is not a blank
    };
    for (const FieldCase& c : cases) EXPECT_EQ(firstField(c.line), c.field) << '"' << c.line << '"';
}

// ---- Signals ------------------------------------------------------------------------

// A signal that ends the program while the prompt reads keys puts the
// terminal's mode back first: the terminal echoes and edits lines again, as a
// fresh one does, and the signal still ends the program.
TEST(ConsolePrompt, ASignalThatEndsTheProgramAtThePromptPutsTheTerminalModeBack) {
    int freshMaster = -1, freshSlave = -1;
    ASSERT_EQ(::openpty(&freshMaster, &freshSlave, nullptr, nullptr, nullptr), 0);
    termios fresh;
    ASSERT_EQ(::tcgetattr(freshSlave, &fresh), 0);
    ::close(freshSlave);
    ::close(freshMaster);
    for (int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (child == 0) promptInChild(-1);
        ASSERT_GT(child, 0);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        std::string screen;
        const bool prompted = awaitPrompt(master, screen, Clock::now() + std::chrono::seconds(10));
        ::kill(child, number);
        int status = 0;
        ::waitpid(child, &status, 0);
        termios after;
        const bool modeRead = ::tcgetattr(master, &after) == 0;
        ::close(master);
        ASSERT_TRUE(prompted) << screen;
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), number);
        ASSERT_TRUE(modeRead);
        EXPECT_TRUE(sameMode(after, fresh));
    }
}

TEST(IgnoreInterrupts, InterruptKeysAFileSizeLimitAndAClosedPipeDoNotStopTheProgram) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        ignoreInterrupts();
        ::raise(SIGINT);
        ::raise(SIGQUIT);
        ::raise(SIGXFSZ);
        ::raise(SIGPIPE);
        ::_exit(7);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
