#pragma once
// Builds a case record for the engine directly, as the case reader would
// leave it: mode, variables (code, MEAN/NOMINAL, C.O.V., sign) and one set of
// nominal values; and compares singles bit for bit.
#include <vector>

#include "caseinput/casedata.h"
#include "textlayer/extended.h"

// One variable of the record as the case reader leaves it.
struct EngineVariable {
    int code;
    float bias;
    float cov;
    float sign;
    float nominal;
};

inline void fillCase(CaseData& data, int mode, const std::vector<EngineVariable>& variables,
                     float targetBeta = 3) {
    data.mode = static_cast<std::int16_t>(mode);
    data.varCount = static_cast<std::int16_t>(variables.size());
    data.targetBeta = targetBeta;
    data.ensureSlots(data.varCount);
    int i = 1;
    for (const auto& v : variables) {
        data.distCode[i] = static_cast<std::int16_t>(v.code);
        data.bias[i] = v.bias;
        data.cov[i] = v.cov;
        data.sign[i] = v.sign;
        data.nominal[i] = v.nominal;
        ++i;
    }
}
