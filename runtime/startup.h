#pragma once
// Program start-up shared by the three programs.
#include <vector>

#include "textlayer/filetable.h"
#include "textlayer/textops.h"

// The command-line arguments joined by single blanks: the command text when
// they form one name.
Text joinedByBlanks(const std::vector<Text>& arguments);

// The input name: the trimmed command text, or, when that is empty, the
// trimmed first field typed at the prompt. Empty means the user gave none.
Text obtainFileName(const Text& commandText, const Text& prompt);

// Output names look for the first "." only in the file-name part (after the
// last "/"). reportNameFor keeps the name up to and including that "." and
// appends "HTM" (no ".": appends ".HTM"); outputNameFor keeps the name before
// that "." and appends the ending (no ".": appends it to the whole name).
Text reportNameFor(const Text& caseFileName);
Text outputNameFor(const Text& inputName, const Text& ending);

// What every program does before anything else: descriptors 0, 1 and 2 are
// made open (on /dev/null where they were closed), so that no file of the
// run takes their number and its messages cannot land in an output; and the
// signals of ignoreInterrupts are ignored.
void startProcess();

// Writes "program: message" and a line end to standard error, with every
// control byte of the message (of a file name, say) shown as \xNN, so that
// the message stays one line. A write that standard error refuses changes
// nothing else.
void diagnose(const Text& program, const Text& message);

// The text with each control byte (below 32, and 127) shown as \xNN.
Text withControlBytesShown(const Text& text);

// A name between single quotes, as the messages show it.
Text quoted(const Text& name);

// One file of a run as its messages name it: what it is ("case file",
// "report", "output file"), its name and its file number.
struct RunFile {
    Text what;
    Text name;
    int fileNumber;
};

// How a program opens its input: FileTable::openInput or openBinary.
using InputOpen = bool (FileTable::*)(const Text& name, int fileNumber);

// Why an open input is unfit for its run, or the empty text when it is fit.
using InputCheck = Text (*)(FileTable& files, const RunFile& input);

// Checks both names, then opens the input, then the output, so the output is
// created or emptied only once the input is open (and, given a check, found
// fit); an output that is the input itself (by its own name, a link or a hard
// link) is refused before it is opened. When either cannot be opened, writes
// "program: cannot open <what> '<name>': <reason>" to standard error, and for
// an unfit input "program: <why>", and returns false; a run that fails so
// leaves every other file as it was.
bool openRunFiles(FileTable& files, const Text& program, InputOpen openInput, const RunFile& input,
                  const RunFile& output, InputCheck check = nullptr);
// The same with several outputs: each is opened and held before any is
// emptied, so a run that cannot open one of them touches none.
bool openRunFiles(FileTable& files, const Text& program, InputOpen openInput, const RunFile& input,
                  const std::vector<RunFile>& outputs, InputCheck check = nullptr);

// "cannot write <what> '<name>': <reason>" when the system refused a write to
// that output (or its close), else the empty text. The program tells it at the end of its run.
Text writeRefusal(const FileTable& files, const RunFile& output);

// Writes every trouble that is not the empty text as one "program: trouble"
// line to standard error, in order; the run's exit status, 1 when any was told.
int tellTroubles(const Text& program, const std::vector<Text>& troubles);
