/*
 * Builds the summary page as one string, appended strictly in page order: head with the run's
 * counts, a section for each charted case, the chart over all ANALYSIS sets, then the statistics
 * table. The functions share no state but that string, and each closes the sections and tables it
 * opens. The accumulator is only read, so the run must be complete before summaryPage is called.
 */
#include "summary/summarypage.h"

#include <algorithm>

#include "pages/htmltext.h"
#include "pages/pagehead.h"
#include "pages/pagetext.h"
#include "summary/charts.h"
#include "summary/statisticstable.h"

namespace {

// Together the per-case charts draw about this many points at most: each
// draws its share, at least kLeastCasePoints, at most kCasePointBound.
constexpr std::size_t kCasePointsInAll = 10000;
constexpr std::size_t kLeastCasePoints = 50;

void header(std::string& page, const SummaryHeading& heading, const SummaryAccumulator& run, bool indexes) {
    // With no set checked the last row says "not checked", because a 0 would read as full
    // agreement.
    std::vector<RunTableRow> rows = {
        {"Cases", std::to_string(run.caseCount())},
        {"Sets", std::to_string(run.sets())},
        {"Converged", std::to_string(run.converged())},
        {"Differ from an exact FORM solve",
         run.checked() > 0 ? std::to_string(run.differing()) : std::string("not checked")}};
    // The label spells out 0.05 as text, so it does not follow a change of kIndexGap.
    if (indexes)
        rows.push_back({"Integrated index differs from FORM's by more than 0.05",
                        std::to_string(run.indexesApart()) + " of " + std::to_string(run.indexed())});
    // The body and html tags that summaryPage closes at its end are opened nowhere else here, so
    // the page head has to open them.
    appendPageHead(page, {"Summary", heading.caseFileName, heading.runDate, heading.runTime}, rows);
}

std::string modeLine(const SummaryCase& header) {
    const std::string target = tableNumber(header.targetBeta, 2);
    return header.mode == SummaryMode::analysis ? "ANALYSIS - find BETA for a given Xn(1); target BETA " + target
                                                : "DESIGN - find Xn(1) for a given BETA = " + target;
}

void variablesTable(std::string& page, const std::vector<SummaryVariable>& variables) {
    page += "<table class=\"variables\">\r\n<tr><th>Variable</th><th>Distribution</th><th>Mean/nominal</th>"
            "<th>C.O.V.</th><th>Partial factor</th></tr>\r\n";
    // Name and distribution are bytes from the case file and go through htmlText, so that a name
    // such as "live <x>" stays text and opens no tag.
    for (const SummaryVariable& variable : variables)
        page += "<tr><td>" + htmlText(variable.name) + "</td><td>" + htmlText(variable.distribution) +
                "</td><td class=\"num\">" + tableNumber(variable.meanRatio, 3) + "</td><td class=\"num\">" +
                tableNumber(variable.cov, 3) + "</td><td class=\"num\">" + tableNumber(variable.factor, 3) +
                "</td></tr>\r\n";
    page += "</table>\r\n";
}

void caseSection(std::string& page, std::size_t number, const CaseRecord& record, std::size_t limit, bool indexes) {
    const std::string id = std::to_string(number);
    page += "<section class=\"case\" id=\"case-" + id + "\">\r\n<h2>Case " + id + "</h2>\r\n<p class=\"title\">" +
            htmlText(record.header.title) + "</p>\r\n<p class=\"mode\">" + modeLine(record.header) + "</p>\r\n";
    variablesTable(page, record.header.variables);
    // A case without sets still shows its title, mode and variables; the note takes the place of
    // the chart, and the index chart is left out as well.
    if (record.sets == 0) page += "<p class=\"note\">The case has no sets.</p>\r\n";
    else appendCaseChart(page, record, limit);
    if (indexes && record.sets > 0) appendIndexChart(page, record, limit);
    page += "</section>\r\n";
}

// The points each case's chart draws.
std::size_t casePointLimit(std::size_t chartedCases) {
    // Whole-number division: 40 charted cases get 250 points each, while 400 would get 25 and be
    // raised to 50, so the total can pass kCasePointsInAll. The test for zero keeps the division
    // defined. std::clamp needs kLeastCasePoints to be no greater than kCasePointBound.
    const std::size_t share = chartedCases > 0 ? kCasePointsInAll / chartedCases : kCasePointBound;
    return std::clamp(share, kLeastCasePoints, kCasePointBound);
}

}  // namespace

std::string summaryPage(const SummaryHeading& heading, const SummaryAccumulator& run, bool indexes) {
    std::string page;
    header(page, heading, run, indexes);
    const std::vector<CaseRecord>& cases = run.cases();
    const std::size_t charted = std::min(cases.size(), kChartedCases);
    for (std::size_t i = 0; i < charted; ++i) caseSection(page, i + 1, cases[i], casePointLimit(charted), indexes);
    // caseCount() covers the whole run, while charted stops at kChartedCases: with 20 charted of
    // 25 the note reads "Cases 21 to 25".
    if (run.caseCount() > static_cast<std::int64_t>(charted))
        page += "<p class=\"note\">Cases " + std::to_string(charted + 1) + " to " + std::to_string(run.caseCount()) +
                " appear in the statistics table only.</p>\r\n";
    page += "<section class=\"overall\">\r\n<h2>BETA of every ANALYSIS set</h2>\r\n";
    // A run of DESIGN cases alone has sets but no points here, so the test is on the points seen
    // and not on run.sets().
    if (run.overall().points.seen() == 0) page += "<p class=\"note\">The run has no ANALYSIS sets.</p>\r\n";
    else appendOverallChart(page, run.overall());
    page += "</section>\r\n<section class=\"statistics\">\r\n<h2>Statistics</h2>\r\n";
    appendStatisticsTable(page, cases, run.rest());
    page += "</section>\r\n</body>\r\n</html>\r\n";
    return page;
}
