#pragma once
#include "runbudget.h"
#include "textops.h"

// One whole run of veskalor on its command text; returns the exit status.
int runVeskalor(const Text& commandText, RunBudget* budget = nullptr);
