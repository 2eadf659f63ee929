#pragma once
#include "runbudget.h"
#include "textops.h"

// One whole run of fosmcalc on its command text; returns the exit status.
int runFosmcalc(const Text& commandText, RunBudget* budget = nullptr);
