// The echo section of the report (from the count line to the empty line
// after "End of Input") for small case files.
#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"

namespace {

const char* const kEndOfInput = "===================== End of Input =======================";

// One case file and the echo it must give. The final "" in each expectation checks that an empty
// line follows End of Input.
struct EchoCase {
    const char* what;
    std::string caseFile;
    std::vector<std::string> echo;  // report lines from line 5 on, up to the empty line after End of Input
};

using Echo = InRunFolder;

TEST_F(Echo, CaseFilesEchoInTheirNormalisedLayout) {
    // The expectations pin the rules of the echo: names are cut to four characters with only the
    // first in upper case, distribution words to six in upper case, and a missing or zero fourth
    // header number shows as 3.00. With no variables, each of the two sets still gives an empty
    // line. For type 7 the file's 9 is replaced: 1.5 * 2 / 0.8 = 3.75, from both last parameters
    // and the second nominal value.
    const EchoCase cases[] = {
        {"no variables: empty set echo lines",
         "1\r\nNothing\r\nANALYSIS 0 1 2 0\r\n",
         {" 1 ", "Nothing", "ANALYS  0  1  2  3.00", "", "", kEndOfInput, ""}},
        {"names, words and numbers",
         "1\r\n<b>Title</b> kept\r\ndesign 3 7 1 2.5\r\n"
         "X gamma 1 0.1 -0.9\r\n"
         "Resistance Gamma2 1.23456 0.0005 1\r\n"
         "LONGNAME exponential 123.456 -12.5 1.2\r\n"
         "-2.5 123.456 1\r\n",
         {" 1 ", "<b>Title</b> kept", "DESIGN  3  1  1  2.50",
          "X    GAMMMA  1.000  0.100 -0.900",
          "Resi GAMMA2  1.235  0.001  1.000",
          "Long EXPONE 123.456 -12.500  1.200",
          "  2.500 123.456  1.000", kEndOfInput, ""}},
        {"a fractional count: 2.5 gives two cases",
         "2.5\r\nA\r\nAnalysis 1 1 1\r\nr NORMAL 1 0.1 1\r\n1\r\n"
         "B\r\nANALYSIS 1 1 1\r\nr NORMAL 1 0.1 1\r\n2\r\nC never read\r\n",
         {" 2.5 ", "A", "ANALYS  1  1  1  3.00", "R    NORMAL  1.000  0.100  1.000", "  1.000",
          "B", "ANALYS  1  1  1  3.00", "R    NORMAL  1.000  0.100  1.000", "  2.000", kEndOfInput, ""}},
        {"type code 7 echoes the derived nominal(1)",
         "1\r\nT7\r\nANALYSIS 2 7 1\r\nr NORMAL 1 0.1 0.8\r\ns NORMAL 1 0.1 1.5\r\n9 2\r\n",
         {" 1 ", "T7", "ANALYS  2  1  1  3.00", "R    NORMAL  1.000  0.100  0.800",
          "S    NORMAL  1.000  0.100  1.500", "  3.750  2.000", kEndOfInput, ""}},
        {"six variables, six columns",
         "1\r\nSix\r\nANALYSIS 6 1 1\r\n"
         "a NORMAL 1 0.1 1\r\nb NORMAL 1 0.1 1\r\nc NORMAL 1 0.1 1\r\n"
         "d NORMAL 1 0.1 1\r\ne NORMAL 1 0.1 1\r\nf NORMAL 1 0.1 1\r\n1 2 3 4 5 6\r\n",
         {" 1 ", "Six", "ANALYS  6  1  1  3.00", "A    NORMAL  1.000  0.100  1.000",
          "B    NORMAL  1.000  0.100  1.000", "C    NORMAL  1.000  0.100  1.000",
          "D    NORMAL  1.000  0.100  1.000", "E    NORMAL  1.000  0.100  1.000",
          "F    NORMAL  1.000  0.100  1.000", "  1.000  2.000  3.000  4.000  5.000  6.000", kEndOfInput, ""}},
        {"no cases",
         "0\r\n",
         {" 0 ", kEndOfInput, ""}},
    };
    for (const EchoCase& c : cases) {
        writeBytes("case.txt", c.caseFile);
        EXPECT_EQ(runVeskalor("case.txt"), 0) << c.what;
        std::vector<std::string> lines = linesOf(readBytes("case.HTM"));
        // The copy below would run past the end of a shorter report, so this must stop the test,
        // leaving later cases unrun. The case without any cases expects 3 echo lines and so needs
        // at least 7.
        ASSERT_GE(lines.size(), 4 + c.echo.size()) << c.what;
        std::vector<std::string> echo(lines.begin() + 4, lines.begin() + 4 + static_cast<long>(c.echo.size()));
        EXPECT_EQ(echo, c.echo) << c.what;
    }
}

}  // namespace
