#pragma once
// The threads of the analysis pass.
#include "textlayer/textops.h"

// The threads a run asks for; 0 means every CPU the process may use.
int passThreads(int requested);

// "1 thread", "2 threads", as the messages count them.
Text threadsText(int threads);
