// normalCdf(z): the standard normal cdf Phi(z) = (erf(z / sqrt 2) + 1) / 2,
// with the square root of 2 taken at run time and the argument of the error
// function rounded to single before the call. Phi(0) is exactly 0.5 after
// rounding to single (erf(0) is 1e-9 here).
#include "elementary.h"
#include "specialfunctions.h"

float normalCdf(float z) {
    const float scaled = toSingle(z / squareRoot(2));
    return toSingle((errorFunction(scaled) + static_cast<extended>(1)) * 0.5);
}
