#pragma once
// veskalor's exact report beside the plain one: NAME-exact.HTM, the plain
// report's layout line for line, with each set's values taken from the exact
// FORM solve of the set's check rather than from the iteration. Titles, case
// headers, separators, the echo and the frame are the plain report's lines;
// a set whose exact solve did not end ok keeps the plain report's block,
// after a line that says why. It is an output of the analysis pass: a set's
// lines are formatted on the worker that checked it and written in file
// order right after the plain report's lines of the same item.
#include "exactform/exactcheck.h"
#include "report/passitem.h"
#include "report/reportfile.h"

// "Values from an exact FORM solve; NAME.HTM has the iteration's", the line
// after the exact report's header line 3, for the plain report's name.
Text exactValuesLine(const Text& reportFileName);

// The line that stands before a set whose exact solve did not end ok, for
// its status; empty for ok.
Text exactFailureLine(exactform::Status status);

// The solved record of a set (as its plain lines left it) with the exact
// solve's values laid into its rows as singles: X*(i), ALPHA(i), BETA; the
// cdf, pdf, mu* and sig* of each model at X*(i); u(i), k(i) and the mean of
// the models solved with; in DESIGN mode nominal(1) the exact design value.
// No message. A load left out of the limit state (nominal value 0) keeps the
// iteration's cdf, pdf, mu* and sig*. For a solve whose status is ok.
void layExactSolve(const exactform::ExactSolve& solve, CaseData& shown);

class ExactReport : public PassOutput {
public:
    explicit ExactReport(ReportFile& report) : report_(report) {}
    bool readsSetResults() const override { return true; }
    // A set's lines; nothing for the other items, whose lines are the plain
    // report's.
    void format(const PassItem& item, PendingLines& lines) override;
    void write(const PassItem& item, const PendingLines& lines) override;

private:
    ReportFile& report_;
};
