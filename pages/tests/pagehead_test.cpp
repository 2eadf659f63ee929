// The run table of a page gives the run's date in ISO form, so that a reader
// abroad cannot take 01-04 for the first of April.
#include <gtest/gtest.h>

#include "pages/pagehead.h"

namespace {

TEST(PageHead, RunDateInIsoForm) {
    std::string page;
    appendPageHead(page, {"Calibration", "study.txt", "01-04-2027", "11:02:59"}, {});
    EXPECT_NE(page.find("<tr><th>Run</th><td>2027-01-04 11:02</td></tr>\r\n"), std::string::npos) << page;
}

}  // namespace
