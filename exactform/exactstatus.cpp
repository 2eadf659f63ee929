/*
 * Maps each solve status to a fixed string literal, which callers must not free.
 */
#include "exactform/exactstatus.h"

namespace exactform {

const char* statusText(Status status) {
    switch (status) {
        case Status::ok: return "ok";
        case Status::noRoot: return "no-root";
        case Status::noConvergence: return "no-convergence";
        case Status::badInput: return "bad-input";
        case Status::noVariables: return "no-variables";
        case Status::noFailure: return "no-failure";
    }
    // Reached only by a value that matches no enumerator.
    return "";
}

}  // namespace exactform
