/*
 * Writes the statistics table as HTML, one block of rows per case and a last block for the cases
 * past the tabled ones. An ANALYSIS block has one row of values, a DESIGN block two, and the
 * leading cells span the block's rows. The caller of valueRow opens the row and valueRow closes
 * it, so each block must open exactly as many rows as it passes on. The order of the cells has to
 * match the two header rows in appendStatisticsTable.
 */
#include "summary/statisticstable.h"

#include "pages/htmltext.h"
#include "pages/pagetext.h"

namespace {

// The content is inserted unescaped; the callers here pass numbers and fixed names.
void cell(std::string& page, const std::string& content, const char* cssClass = "num") {
    page += "<td class=\"";
    page += cssClass;
    page += "\">" + content + "</td>";
}

void statCells(std::string& page, const ValueStats& values) {
    cell(page, tableNumber(values.minimum(), 4));
    cell(page, tableNumber(values.mean(), 4));
    cell(page, tableNumber(values.maximum(), 4));
}

// Ends a row that the caller has opened. The last cell counts the values that are not finite over
// all sets, not just the converged ones.
void valueRow(std::string& page, const char* name, const ValueStats& all, const ValueStats& converged) {
    cell(page, name, "text");
    statCells(page, all);
    statCells(page, converged);
    cell(page, std::to_string(all.notFiniteCount()));
    page += "</tr>\r\n";
}

void caseRows(std::string& page, std::size_t number, const CaseRecord& record) {
    const bool analysis = record.header.mode == SummaryMode::analysis;
    // A DESIGN case fills two rows, so its first five cells span both; the second row then starts
    // directly at the value's name.
    const std::string span = analysis ? "" : " rowspan=\"2\"";
    const std::string id = std::to_string(number);
    // The number links to the case's chart only where one is kept: with 200 charted cases, case
    // 201 shows a plain number.
    page += "<tr><td class=\"num\"" + span + ">" +
            (record.charted ? "<a href=\"#case-" + id + "\">" + id + "</a>" : id) + "</td>";
    page += "<td class=\"text\"" + span + ">" + htmlText(record.header.title) + "</td>";
    page += "<td class=\"text\"" + span + ">" + (analysis ? "ANALYSIS" : "DESIGN") + "</td>";
    page += "<td class=\"num\"" + span + ">" + std::to_string(record.sets) + "</td>";
    page += "<td class=\"num\"" + span + ">" + std::to_string(record.converged) + "</td>";
    if (analysis) {
        valueRow(page, "BETA", record.mainAll, record.mainConverged);
    } else {
        valueRow(page, "PHIc", record.mainAll, record.mainConverged);
        page += "<tr>";
        valueRow(page, "PHIc / factor(1)", record.scaledAll, record.scaledConverged);
    }
}

// The cases after the tabled ones as one block: a row of values per mode.
void restRows(std::string& page, std::size_t first, const RestOfCases& rest) {
    // Rows are counted by the modes present: 1 for ANALYSIS, 2 for DESIGN, 3 for both. At least
    // one mode must be present, since only valueRow closes the row opened below; beginCase ensures
    // it by counting a mode with each case.
    const bool analysis = rest.analysisCases > 0, design = rest.designCases > 0;
    const int rows = (analysis ? 1 : 0) + (design ? 2 : 0);
    const std::string span = rows > 1 ? " rowspan=\"" + std::to_string(rows) + "\"" : "";
    // With first 1001 and 250 remaining cases, last is 1001 - 1 + 250 = 1250.
    const std::int64_t last = static_cast<std::int64_t>(first) - 1 + rest.cases;
    page += "<tr class=\"rest\"><td class=\"num\"" + span + ">" + std::to_string(first) + " to " +
            std::to_string(last) + "</td>";
    page += "<td class=\"text\"" + span + ">the " + std::to_string(rest.cases) + " cases after case " +
            std::to_string(first - 1) + ", together</td>";
    page += "<td class=\"text\"" + span + ">" + (analysis && design ? "ANALYSIS and DESIGN" : analysis ? "ANALYSIS" : "DESIGN") +
            "</td>";
    page += "<td class=\"num\"" + span + ">" + std::to_string(rest.analysis.sets + rest.design.sets) + "</td>";
    page += "<td class=\"num\"" + span + ">" + std::to_string(rest.analysis.converged + rest.design.converged) +
            "</td>";
    if (analysis) valueRow(page, "BETA", rest.analysis.mainAll, rest.analysis.mainConverged);
    if (!design) return;
    // Without ANALYSIS cases the row opened with the spanning cells is still open and takes PHIc;
    // otherwise the BETA row has closed it and a new one is needed.
    if (analysis) page += "<tr class=\"rest\">";
    valueRow(page, "PHIc", rest.design.mainAll, rest.design.mainConverged);
    page += "<tr class=\"rest\">";
    valueRow(page, "PHIc / factor(1)", rest.design.scaledAll, rest.design.scaledConverged);
}

}  // namespace

void appendStatisticsTable(std::string& page, const std::vector<CaseRecord>& cases, const RestOfCases& rest) {
    if (rest.cases > 0)
        page += "<p class=\"note\">The table has a row for each of the first " + std::to_string(cases.size()) +
                " cases; the " + std::to_string(rest.cases) + " cases after them share its last row.</p>\r\n";
    // Six single columns, two groups of three and a final one make 13, the number of cells a
    // block's first row fills.
    page += "<table class=\"statistics\">\r\n<thead><tr><th rowspan=\"2\">Case</th><th rowspan=\"2\">Title</th>"
            "<th rowspan=\"2\">Mode</th><th rowspan=\"2\">Sets</th><th rowspan=\"2\">Converged</th>"
            "<th rowspan=\"2\">Value</th><th colspan=\"3\">All sets</th><th colspan=\"3\">Converged sets</th>"
            "<th rowspan=\"2\">Not finite</th></tr>\r\n"
            "<tr><th>min</th><th>mean</th><th>max</th><th>min</th><th>mean</th><th>max</th></tr></thead>\r\n<tbody>\r\n";
    // Cases are numbered from 1 in the order they were begun, and the rest block continues the
    // count.
    for (std::size_t i = 0; i < cases.size(); ++i) caseRows(page, i + 1, cases[i]);
    if (rest.cases > 0) restRows(page, cases.size() + 1, rest);
    page += "</tbody></table>\r\n";
}
