#pragma once
// A count of the sets a closing warning tells of: every set looked at and
// those of them marked, told as "N of M sets PHRASE; see A and B".
#include <vector>

#include "runtime/runwarnings.h"
#include "textlayer/textops.h"

class SetCount {
public:
    void add(bool marked) {
        ++sets_;
        if (marked) ++marked_;
    }
    // When some set is marked, the warning of kind "sets that PHRASE", naming
    // the files that show them: "A", or "A and B".
    void warn(RunWarnings& warnings, const char* phrase, const std::vector<Text>& shownIn) const;

private:
    long long sets_ = 0;
    long long marked_ = 0;
};
