#pragma once
// How an exact solve ended.
namespace exactform {

enum class Status {
    ok,
    noRoot,         // DESIGN: no Xn(1) in the searched bracket reaches the target
    noConvergence,  // the iteration bound was reached, or the iteration left the finite numbers
    badInput,       // a parameter not finite, or not positive where the family needs it
    noVariables,
    noFailure,  // the limit state cannot be reached: no load, and terms that are never negative
};

// "ok", "no-root", "no-convergence", "bad-input", "no-variables", "no-failure".
const char* statusText(Status status);

}  // namespace exactform
