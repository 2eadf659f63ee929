#pragma once
#include "textlayer/textops.h"

// The name of the value file of a scanned report.
Text valuesFileNameFor(const Text& reportName);

// One whole run of boldpick on its command text; returns the exit status.
int runBoldpick(const Text& commandText);
