#pragma once
// The charts of the page from the accumulated data: per case, and the
// overall chart of every ANALYSIS set's BETA; each followed by its notes
// (points left out, thinning).
#include <cstddef>
#include <string>

#include "summary/summaryaccumulator.h"

// `limit` is the number of points the case's chart draws at most.
void appendCaseChart(std::string& page, const CaseRecord& record, std::size_t limit);
void appendOverallChart(std::string& page, const ChartData& overall);
// The case's integrated index against FORM's, with the diagonal.
void appendIndexChart(std::string& page, const CaseRecord& record, std::size_t limit);
