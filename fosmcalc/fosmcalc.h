#pragma once
#include "caseinput/runbudget.h"
#include "textlayer/textops.h"

// The name of the FOSM index file of a case file.
Text fosmFileNameFor(const Text& caseFileName);

// One whole run of fosmcalc on its command text; returns the exit status.
int runFosmcalc(const Text& commandText, RunBudget* budget = nullptr);
