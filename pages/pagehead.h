#pragma once
// The head of a self-contained page: the document's head with the style
// sheet, the heading "WHAT of FILE" and the run table, whose first rows name
// the case file and the run's date and time and whose further rows are the
// page's own. Lines end in CR LF.
#include <string>
#include <utility>
#include <vector>

struct PageHeading {
    std::string what;          // "Summary", "Calibration"
    std::string caseFileName;  // bytes as given
    std::string runDate, runTime;  // MM-DD-YYYY and HH:MM:SS; the page shows them as 2027-01-04 11:02
};

// A further row of the run table: its label and its value as HTML.
using RunTableRow = std::pair<std::string, std::string>;

void appendPageHead(std::string& page, const PageHeading& heading, const std::vector<RunTableRow>& rows);
