#pragma once
#include "textops.h"

// One whole run of boldpick on its command text; returns the exit status.
int runBoldpick(const Text& commandText);
