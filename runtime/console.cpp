#include "runtime/console.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

constexpr std::size_t kTypedLimit = 10000;  // characters a typed line keeps
constexpr int kEndOfInput = -1;
constexpr int kSwallowed = -2;  // a key that yields no character
constexpr int kBackspace = 8;
constexpr int kDelete = 127;    // what most terminals send for Backspace
constexpr int kEscape = 27;

// Writes the whole text; what the descriptor refuses is dropped.
void writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

void writeAll(int fd, const Text& text) { writeAll(fd, text.data(), text.size()); }

// Where the typed line comes from, and where its echo goes (-1: nowhere).
struct KeySource {
    int in;
    int echo;
};

void echo(const KeySource& source, const Text& text) {
    if (source.echo >= 0) writeAll(source.echo, text);
}

int nextKey(const KeySource& source) {
    unsigned char key;
    for (;;) {
        const ssize_t n = ::read(source.in, &key, 1);
        if (n == 1) return key;
        if (n < 0 && errno == EINTR) continue;
        return kEndOfInput;
    }
}

bool isFinalByte(int key) { return key >= 0x40 && key <= 0x7e; }

// Arrows, function keys and the like arrive as escape sequences: ESC "[" with
// parameter bytes and a final byte, or ESC "O" and one byte. The sequence is
// swallowed whole; after a lone ESC the next key counts as typed.
int keyAfterEscape(const KeySource& source) {
    int key = nextKey(source);
    if (key == 'O') {
        key = nextKey(source);
        return isFinalByte(key) ? kSwallowed : key;
    }
    if (key != '[') return key;
    do {
        key = nextKey(source);
    } while (key >= 0x20 && key < 0x40);
    return isFinalByte(key) ? kSwallowed : key;
}

// The bytes that Backspace drops: a character that a UTF-8 terminal sent as
// several bytes goes whole, so that the stored line matches the screen; any
// other byte goes alone.
std::size_t lastCharacterLength(const Text& line) {
    std::size_t start = line.size() - 1;
    while (start > 0 && line.size() - start < 4 && (static_cast<unsigned char>(line[start]) & 0xc0) == 0x80) --start;
    const unsigned char lead = static_cast<unsigned char>(line[start]);
    const std::size_t length = line.size() - start;
    const std::size_t expected = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return length == expected ? length : 1;
}

// Applies one key other than Enter to the line being typed.
void applyKey(const KeySource& source, Text& line, int key) {
    if (key == kBackspace || key == kDelete) {
        if (line.empty()) return;
        line.erase(line.size() - lastCharacterLength(line));
        echo(source, "\b \b");
    } else if (key >= ' ' && line.size() < kTypedLimit) {
        line.push_back(static_cast<char>(key));
        echo(source, Text(1, static_cast<char>(key)));
    }
}

// Reads keys up to Enter (13 or 10) or the end of input.
Text readKeys(const KeySource& source) {
    Text line;
    for (;;) {
        int key = nextKey(source);
        while (key == kEscape) key = keyAfterEscape(source);
        if (key == kEndOfInput) break;
        if (key == '\r' || key == '\n') {
            echo(source, "\r\n");
            break;
        }
        applyKey(source, line, key);
    }
    return line;
}

// ---- The terminal's mode while keys are read ---------------------------------

// The signals that end a program by default and may come from outside while
// it waits for keys (a kill, a closed terminal window).
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The terminal whose mode a prompt has changed (-1: none) and the mode to put
// back, for the handler of an ending signal.
volatile sig_atomic_t gChangedTerminal = -1;
termios gSavedMode;

// Puts the terminal's mode back, then lets the signal end the program as it
// would have (the handler was reset to the default on entry).
extern "C" void restoreModeAndEnd(int number) {
    const int tty = gChangedTerminal;
    if (tty >= 0) ::tcsetattr(tty, TCSANOW, &gSavedMode);
    ::raise(number);
}

// While it lives, the terminal reads key by key, with its echo, line editing
// and signal keys turned off (so Ctrl+C arrives as an ignored control
// character); its mode is put back when it ends, or first when an ending
// signal ends the program. Signals that are ignored stay ignored.
class KeyByKeyMode {
public:
    KeyByKeyMode(int tty, const termios& saved) : tty_(tty) {
        gSavedMode = saved;
        gChangedTerminal = tty;
        struct sigaction restore = {};
        restore.sa_handler = restoreModeAndEnd;
        restore.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < kEndingSignalCount; ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
            if (previous_[i].sa_handler == SIG_DFL) ::sigaction(kEndingSignals[i], &restore, nullptr);
        }
        termios keyByKey = saved;
        keyByKey.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
        keyByKey.c_iflag &= static_cast<tcflag_t>(~IXON);
        keyByKey.c_cc[VMIN] = 1;
        keyByKey.c_cc[VTIME] = 0;
        ::tcsetattr(tty, TCSANOW, &keyByKey);
    }
    ~KeyByKeyMode() {
        ::tcsetattr(tty_, TCSANOW, &gSavedMode);
        for (std::size_t i = 0; i < kEndingSignalCount; ++i) ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
        gChangedTerminal = -1;
    }
    KeyByKeyMode(const KeyByKeyMode&) = delete;
    KeyByKeyMode& operator=(const KeyByKeyMode&) = delete;

private:
    int tty_;
    struct sigaction previous_[kEndingSignalCount];
};

// Reads a line from the controlling terminal, key by key when its mode can be
// read and changed.
Text readTerminalLine(int tty) {
    termios saved;
    if (::tcgetattr(tty, &saved) != 0) return readKeys(KeySource{tty, tty});
    const KeyByKeyMode mode(tty, saved);
    return readKeys(KeySource{tty, tty});
}

}  // namespace

void clearConsole() {
    if (::isatty(STDOUT_FILENO)) writeAll(STDOUT_FILENO, "\x1b[H\x1b[2J");
}

void consoleWrite(const Text& text) { writeAll(::isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDERR_FILENO, text); }

void errorWrite(const Text& text) { writeAll(STDERR_FILENO, text); }

void descriptorWrite(int fd, const Text& text) { writeAll(fd, text); }

Text consoleReadField() {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return firstField(readKeys(KeySource{STDIN_FILENO, -1}));
    const Text line = readTerminalLine(tty);
    ::close(tty);
    return firstField(line);
}

Text firstField(const Text& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == Text::npos) return Text();
    if (line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        return line.substr(start + 1, close == Text::npos ? Text::npos : close - start - 1);
    }
    Text field = line.substr(start, line.find(',', start) - start);
    field.erase(field.find_last_not_of(' ') + 1);
    return field;
}

void ignoreInterrupts() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int number : {SIGINT, SIGQUIT, SIGXFSZ, SIGPIPE}) ::sigaction(number, &ignore, nullptr);
}
