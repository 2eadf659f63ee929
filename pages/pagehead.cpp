#include "pages/pagehead.h"

#include "pages/htmltext.h"
#include "pages/pagestyle.h"

namespace {

void row(std::string& page, const std::string& label, const std::string& value) {
    page += "<tr><th>" + label + "</th><td>" + value + "</td></tr>\r\n";
}

// The run's date (MM-DD-YYYY, as the report's header line has it) and time
// (HH:MM:SS) as one ISO 8601 text to the minute, "2027-01-04 11:02", which
// reads alike everywhere; other texts are kept as they are.
std::string isoDateAndTime(const std::string& date, const std::string& time) {
    const bool usDate = date.size() == 10 && date[2] == '-' && date[5] == '-';
    if (!usDate) return date + " " + time;
    return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2) + " " + time.substr(0, 5);
}

}  // namespace

void appendPageHead(std::string& page, const PageHeading& heading, const std::vector<RunTableRow>& rows) {
    const std::string file = htmlText(heading.caseFileName);
    const std::string title = heading.what + " of ";
    page += "<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>" + title + file +
            "</title>\r\n<style>\r\n" + kPageStyle + "</style>\r\n</head>\r\n<body>\r\n";
    page += "<h1>" + title + "<span class=\"file\">" + file + "</span></h1>\r\n<table class=\"run\">\r\n";
    row(page, "Case file", "<span class=\"file\">" + file + "</span>");
    row(page, "Run", htmlText(isoDateAndTime(heading.runDate, heading.runTime)));
    for (const RunTableRow& r : rows) row(page, r.first, r.second);
    page += "</table>\r\n";
}
