#pragma once
// The console: prompts out, one typed field in, interrupt keys swallowed.
#include "textlayer/textops.h"

void clearConsole();                  // only when standard output is a terminal
void consoleWrite(const Text& text);  // standard output when a terminal, else standard error
void errorWrite(const Text& text);    // standard error, whatever it is
// The whole text to the descriptor, a terminal's or a pipe's; what it refuses is dropped.
void descriptorWrite(int fd, const Text& text);

// One typed line from the controlling terminal, read key by key without the
// terminal's own echo or line editing (with no controlling terminal: one line
// of standard input under the same rules), and of it the first field. The
// terminal's mode is put back afterwards, and also when SIGTERM, SIGHUP,
// SIGINT or SIGQUIT ends the program first (those that are ignored stay so).
Text consoleReadField();

// The first field of a typed line: leading blanks passed over; a double quote
// starts a field that runs to the next quote (or the end); otherwise the field
// runs to the first comma (or the end) without its trailing blanks.
Text firstField(const Text& line);

// Interrupt keys (SIGINT, SIGQUIT) do not stop the programs, and neither does
// a file-size limit (SIGXFSZ) or a closed pipe (SIGPIPE, a standard error
// whose reader has gone): the write is refused instead.
void ignoreInterrupts();
