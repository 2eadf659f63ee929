#include "analysis/passthreads.h"

#include <string>

#include "textlayer/threadroom.h"

int passThreads(int requested) { return requested > 0 ? requested : usableCpus(); }

Text threadsText(int threads) { return std::to_string(threads) + (threads == 1 ? " thread" : " threads"); }
