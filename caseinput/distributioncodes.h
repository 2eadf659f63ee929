#pragma once
// The distribution codes of the case record; every other code is NORMAL.
enum DistributionCode { kNormal = 1, kLognormal = 2, kGamma = 3, kGumbel = 4, kFrechet = 5, kWeibull = 6 };

