#include "report/exactreport.h"

#include "exactform/equivalentnormal.h"
#include "report/resultswriter.h"

namespace {

bool isSet(const PassItem& item) { return item.kind == PassItem::Kind::set; }

bool exactSolved(const PassItem& item) {
    return isSet(item) && item.result && item.result->exact.solve.status == exactform::Status::ok;
}

}  // namespace

Text exactValuesLine(const Text& reportFileName) {
    return "Values from an exact FORM solve; " + reportFileName + " has the iteration's";
}

Text exactFailureLine(exactform::Status status) {
    const char* why = "";
    switch (status) {
        case exactform::Status::ok: return Text();
        case exactform::Status::noRoot: why = "no Xn(1) reaches the target BETA"; break;
        case exactform::Status::noConvergence: why = "the solve did not converge"; break;
        case exactform::Status::badInput: why = "a parameter is not finite or not positive"; break;
        case exactform::Status::noVariables: why = "the set has no variables"; break;
        case exactform::Status::noFailure: why = "the limit state cannot be reached"; break;
    }
    return Text("Exact FORM: ") + why + "; the values below are the iteration's";
}

void layExactSolve(const exactform::ExactSolve& solve, CaseData& shown) {
    shown.solverMessage.clear();
    shown.beta = toSingle(solve.beta);
    if (shown.mode != kAnalysis) shown.nominal[1] = toSingle(solve.nominal);
    for (std::size_t k = 0; k < solve.x.size(); ++k) {
        const std::size_t i = k + 1;
        const exactform::Model& model = solve.models[k];
        shown.xStar[i] = toSingle(solve.x[k]);
        shown.alpha[i] = toSingle(solve.alpha[k]);
        shown.scaleU[i] = toSingle(model.u);
        shown.shapeK[i] = toSingle(model.k);
        shown.meanValue[i] = toSingle(model.mean);
        if (solve.leftOut[k]) continue;
        const exactform::EquivalentNormal normal = exactform::equivalentNormalAt(model, solve.x[k]);
        shown.cdfAtCheck[i] = toSingle(normal.cdf);
        shown.pdfAtCheck[i] = toSingle(normal.pdf);
        shown.muStar[i] = toSingle(normal.muStar);
        shown.sigStar[i] = toSingle(normal.sigStar);
    }
}

// A set whose exact solve ended ok gets lines of its own, laid out on a
// record of the worker's own that keeps its rows' storage from set to set.
void ExactReport::format(const PassItem& item, PendingLines& lines) {
    if (!exactSolved(item)) return;
    thread_local CaseData shown;
    shown = *item.record;
    layExactSolve(item.result->exact.solve, shown);
    ResultsWriter(lines, shown).writeSet(shown.nominal[1]);
}

// Every other item shows the plain report's lines; a set among them comes
// after the line that says why, in the same write.
void ExactReport::write(const PassItem& item, const PendingLines& lines) {
    if (exactSolved(item)) {
        report_.lines(lines);
        return;
    }
    if (isSet(item) && item.result) report_.line(exactFailureLine(item.result->exact.solve.status));
    report_.lines(item.lines[0]);
}
