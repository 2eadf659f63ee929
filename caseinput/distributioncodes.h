#pragma once
// The distribution codes of the case record; every other code is NORMAL.
enum DistributionCode { kNormal = 1, kLognormal = 2, kGamma = 3, kGumbel = 4, kFrechet = 5, kWeibull = 6 };

// The name of the distribution a variable of the code is solved with.
inline const char* solvedDistributionName(int code) {
    static const char* const names[] = {"NORMAL", "LOGNORMAL", "GAMMA", "GUMBEL", "FRECHET", "WEIBULL"};
    return code >= kNormal && code <= kWeibull ? names[code - kNormal] : names[0];
}
