/*
 * Copies the shown values out of a solved record and adds the exact check.
 */
#include "report/setresult.h"

SetResult setResultOf(const CaseData& solved, float phiC, float givenNominal, bool withProbabilities) {
    SetResult result;
    result.beta = solved.beta;
    result.xn1 = solved.nominal[1];
    result.phic = phiC;
    result.message = solved.solverMessage;
    result.converged = solved.solverMessage.empty();
    result.exact = exactform::checkSet(solved, givenNominal);
    // Must follow checkSet, whose result it takes; otherwise probabilities stays empty.
    if (withProbabilities) result.probabilities = beyondform::probabilitiesOf(solved, result.exact);
    return result;
}
