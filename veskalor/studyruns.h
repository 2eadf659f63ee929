#pragma once
// How veskalor's command line takes a study file: with --study, or by its
// .toml ending where a case file would stand. The options of a case-file
// run that a study does not take (--weights, --csv, --exact, --summary:
// weights are in the study file, and the others run on its situations file)
// are a usage error.
#include <vector>

#include "textlayer/textops.h"
#include "veskalor/runoptions.h"

bool isStudyRun(const Text& name, const RunOptions& options);

// Checks, before any run begins, the options and every study file among
// the runs; false, with the refusal told, for a usage error.
bool checkStudyRuns(const std::vector<Text>& commandTexts, const RunOptions& options);

// Checks the options that only a calibration takes against the case-file
// runs: --objective needs --calibrate there; false, with that told.
bool checkOptionsOfCaseFiles(const std::vector<Text>& caseFileRuns, const RunOptions& options);

// The command texts that are no study runs.
std::vector<Text> caseFileRuns(const std::vector<Text>& commandTexts, const RunOptions& options);

// The run on a study file (its options checked again, for a name typed at
// the prompt); the exit status.
int runStudyFile(const Text& name, const RunOptions& options);
