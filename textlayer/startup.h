#pragma once
// Program start-up shared by the three programs.
#include "textops.h"

// The arguments after the program name joined by single blanks.
Text commandTextFrom(int argc, char** argv);

// The input name: the trimmed command text, or, when that is empty, the
// trimmed first field typed at the prompt. Empty means the user gave none.
Text obtainFileName(const Text& commandText, const Text& prompt);

// Output names look for the first "." only in the file-name part (after the
// last "/"). reportNameFor keeps the name up to and including that "." and
// appends "HTM" (no ".": appends ".HTM"); outputNameFor keeps the name before
// that "." and appends the ending (no ".": appends it to the whole name).
Text reportNameFor(const Text& caseFileName);
Text outputNameFor(const Text& inputName, const Text& ending);

// Writes "program: message" and a line end to standard error.
void diagnose(const Text& program, const Text& message);
