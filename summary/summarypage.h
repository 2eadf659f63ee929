#pragma once
// The summary page of a run: one self-contained HTML page (inline SVG and
// CSS, no script, no font or file from elsewhere) with a header, a section
// with the variables and a chart for each of the first kChartedCases cases,
// a chart of every ANALYSIS set's BETA by position, and a statistics table
// with a row for each of the first kTabledCases cases and one for the rest.
// Lines end in CR LF.
#include <string>

#include "summary/summaryaccumulator.h"

struct SummaryHeading {
    std::string caseFileName;  // bytes as given
    std::string runDate, runTime;
};

// indexes (--pf): each case's chart of the integrated index against FORM's,
// and the count of sets where they differ by more than kIndexGap.
std::string summaryPage(const SummaryHeading& heading, const SummaryAccumulator& run, bool indexes = false);
