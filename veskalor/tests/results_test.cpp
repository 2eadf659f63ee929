// The results section for small case files: which lines a set writes, and
// their exact bytes where the engine's values are known in closed form (all
// variables NORMAL: BETA = (m1 - m2) / sqrt(s1^2 + s2^2)).
#include <algorithm>

#include "veskalor/veskalor.h"
#include "tests/support/runsupport.h"

namespace {

using Lines = std::vector<std::string>;

// A row pins only the lines it is about: what the blocks and absent texts leave out may take any
// form without failing the test.
struct ResultsCase {
    const char* what;
    std::string caseBody;          // the case after the count and title lines
    // Other lines may stand between two blocks but not inside one, and every line must match
    // whole, padding included.
    std::vector<Lines> blocks;     // each block's lines stand together, the blocks in this order
    // Looked for as parts of lines, so "PHIc" rules out the whole bracketed line that would hold
    // it.
    std::vector<std::string> absent;  // texts that no line of the results holds
};

// Checks that the blocks appear in order, each as consecutive lines.
void expectBlocks(const Lines& lines, const std::vector<Lines>& blocks, const char* what) {
    // The first line that no block has claimed yet. Since it only moves forward, blocks cannot
    // overlap, and a line listed in two blocks must occur twice.
    auto from = lines.begin();
    for (const Lines& block : blocks) {
        // Taking the earliest match is enough, as it leaves the most lines for the blocks that
        // follow.
        auto at = std::search(from, lines.end(), block.begin(), block.end());
        if (at == lines.end()) {
            // The brackets around each line make leading and trailing blanks visible, which count
            // in the comparison.
            std::string shown;
            for (const std::string& line : block) shown += "\n  [" + line + "]";
            ADD_FAILURE() << what << ": block not found in order:" << shown;
            // Without a match there is no place to search the next block from, so only the first
            // missing block is reported.
            return;
        }
        from = at + static_cast<long>(block.size());
    }
}

// After NORMAL come the mean over nominal, the C.O.V. and the partial factor. With nominal values
// 10 and 5 the means are 11 and 5 and the standard deviations 1.1 and 1, so BETA = 6 / sqrt(1.21 +
// 1) = 4.036.
const char* const kTwoNormals =
    "R NORMAL 1.1 0.1 0.9\r\n"
    "S NORMAL 1.0 0.2 1.2\r\n";

using Results = InRunFolder;

// The calibrated factor in the <u> tags is the factored second nominal value over the first: 1.2 *
// 5 / 10 = 0.600. In DESIGN the solved Xn(1) takes the place of the 10: 1.2 * 5 / 8.223 = 0.7297,
// rounded to 0.730 before it is divided again, since 0.73 / 0.90 gives the expected 0.8111 and the
// unrounded value would give 0.8107.
TEST_F(Results, SetLinesFollowModeTypeCodeAndFactors) {
    // In the ANALYSIS row with type code 7 the 10 read for R does not show; its nominal value
    // follows from the factors, 1.2 * 5 / 0.9 = 6.667. With one variable nothing stands above the
    // fraction, so the factor is 0. With negative factors it is -1.2 * 5 / 10 = -0.600, and the
    // quotient by -0.90 turns positive again, 0.6667.
    const ResultsCase cases[] = {
        {"ANALYSIS, type code 1, all factors",
         std::string("ANALYSIS 2 1 1\r\n") + kTwoNormals + "10 5\r\n",
         {{"Case", "", "                     ANALYSIS - find BETA for a given Xn(1)", "",
           " VARIABLE IN G( ) = 0    R       S   ",
           "         DISTRIBUTION  NORMAL  NORMAL",
           "      PARTIAL FACTORS   0.900   1.200", "",
           "      PARTIAL FACTORS  <u> 0.600</u>   1.200",
           " Nominal values Xn(i)  10.000   5.000",
           "         MEAN/NOMINAL   1.100   1.000",
           "               C.O.V.   0.100   0.200",
           "Checking points X*(i)   7.715   7.715",
           "             ALPHA(i)  -0.740   0.673",
           "                  ***** BETA =<b> 4.04</b> *****", ""},
          {"[Shape parameter k(i)   1.1000  1.0000 ]",
           "[Scale parameter u(i)  11.0000  5.0000 ]",
           "[Normalized means mu*  11.0000  5.0000 ]",
           "[Normalized s.d. sig*   1.1000  1.0000 ]",
           "[X*(1)/Xn(1) = 0.7715  10.0000 = Xn(1),  BETA = 4.0360 ]",
           "                      [ 0.6000 =PHIc,PHIc/0.90= 0.6667 ]",
           "==", "", "==========================================================",
           "</font></pre></body></html>"}},
         {}},
        {"ANALYSIS, type code 7: no calibrated factors",
         std::string("ANALYSIS 2 7 1\r\n") + kTwoNormals + "10 5\r\n",
         {{"      PARTIAL FACTORS   0.900   1.200", ""},
          {" Nominal values Xn(i)   6.667   5.000"}},
         {"<u>", "PHIc"}},
        {"ANALYSIS with a factor of 0: no factors at all",
         "ANALYSIS 2 1 1\r\nR NORMAL 1.1 0.1 0.9\r\nS NORMAL 1.0 0.2 0\r\n10 5\r\n",
         {{"         DISTRIBUTION  NORMAL  NORMAL", "", " Nominal values Xn(i)  10.000   5.000"}},
         {"PARTIAL FACTORS", "<u>", "PHIc"}},
        {"DESIGN, all factors: both lines, with the design value",
         std::string("DESIGN 2 7 1 3\r\n") + kTwoNormals + "10 5\r\n",
         {{"                     DESIGN - find Xn(1) for a given BETA = 3.00"},
          {"      PARTIAL FACTORS  <u> 0.730</u>   1.200"},
          {"                  **** Xn(1) =<b> 8.223</b> ****", ""},
          {"                      [ 0.7300 =PHIc,PHIc/0.90= 0.8111 ]", "=="}},
         {"BETA =<b>"}},
        {"one variable: the calibrated line ends after </u>, phiC 0",
         "ANALYSIS 1 1 1\r\nR NORMAL 1.1 0.1 0.9\r\n10\r\n",
         {{"      PARTIAL FACTORS  <u> 0.000</u>"},
          {"                      [ 0.0000 =PHIc,PHIc/0.90= 0.0000 ]"}},
         {}},
        {"no variables: every row keeps its label, with no columns",
         "ANALYSIS 0 1 1\r\n",
         {{"Case", "", "                     ANALYSIS - find BETA for a given Xn(1)", "",
           " VARIABLE IN G( ) = 0", "         DISTRIBUTION", "      PARTIAL FACTORS", ""},
          // phiC is round3(0 / 0), rendered as 0; BETA is not a number and shows as 0
          {"      PARTIAL FACTORS  <u> 0.000</u>", " Nominal values Xn(i)", "         MEAN/NOMINAL",
           "               C.O.V.", "Checking points X*(i)", "             ALPHA(i)",
           "                  ***** BETA =<b> 0.00</b> *****", "",
           "[          cdf(X*(i))  ]", "[          pdf(X*(i))  ]", "[Shape parameter k(i)  ]",
           "[Scale parameter u(i)  ]", "[Normalized means mu*  ]", "[Normalized s.d. sig*  ]",
           "[X*(1)/Xn(1) = 0.0000   0.0000 = Xn(1),  BETA = 0.0000 ]",
           "                      [ 0.0000 =PHIc,PHIc/0.00= 0.0000 ]", "==", ""}},
         {}},
        {"negative factors: signed in every row, both variables enter G with +1",
         "ANALYSIS 2 1 1\r\nR NORMAL 1.1 0.1 -0.9\r\nS NORMAL 1.0 0.2 -1.2\r\n10 5\r\n",
         // BETA = (11 + 5) / sqrt(1.1^2 + 1^2)
         {{"      PARTIAL FACTORS  -0.900  -1.200", ""},
          {"      PARTIAL FACTORS  <u>-0.600</u>  -1.200"},
          {"                  ***** BETA =<b>10.76</b> *****"},
          {"                      [-0.6000 =PHIc,PHIc/-.90= 0.6667 ]"}},
         {}},
        {"a BETA of 3.4565 shows as 3.46",
         "ANALYSIS 2 1 1\r\nR NORMAL 1 0.1 1\r\nS NORMAL 1 0.1 1\r\n1.674 1\r\n",
         {{"                  ***** BETA =<b> 3.46</b> *****"},
          {"[X*(1)/Xn(1) = 0.7033   1.6740 = Xn(1),  BETA = 3.4565 ]"}},
         {}},
        {"a design value of 1.6444 shows as 1.644",
         "DESIGN 2 1 1 3.3483\r\nR NORMAL 1 0.1 1\r\nS NORMAL 1 0.1 1\r\n1 1\r\n",
         {{"                  **** Xn(1) =<b> 1.644</b> ****"}},
         {}},
        {"a value too wide for its column shifts its row",
         std::string("ANALYSIS 2 1 1\r\n") + kTwoNormals + "123.456 5\r\n",
         {{" Nominal values Xn(i)  123.456   5.000"}},
         {}},
        {"a set that does not converge has its message first",
         std::string("DESIGN 2 1 1 3\r\n") + kTwoNormals + "0 5\r\n",
         // Xn(1) = 0 never moves, so no trial meets the target; phiC = 6 / 0 is infinite
         {{"      PARTIAL FACTORS   0.900   1.200", "", "Solution for Xn(1) is nonconvergent",
           "      PARTIAL FACTORS  <u>10.000E+998</u>   1.200", " Nominal values Xn(i)   0.000   5.000"}},
         {}},
    };
    // All rows share one folder and one pair of file names, so each run has to replace the case
    // file and the report of the row before.
    for (const ResultsCase& c : cases) {
        // The count of 1 and the title "Case" are supplied here, which is why a block that starts
        // at the top of the results has "Case" as its first line.
        writeBytes("case.txt", "1\r\nCase\r\n" + c.caseBody);
        EXPECT_EQ(runVeskalor("case.txt"), 0) << c.what;
        Lines lines = linesOf(readBytes("case.HTM"));
        // The input is echoed above this line; cutting the report here keeps an echoed text from
        // satisfying a block or tripping an absent text.
        auto results = std::find(lines.begin(), lines.end(),
                                 "===================== End of Input =======================");
        // An assertion and not an expectation, because the section below is cut at an offset from
        // this position, which the end of the lines does not allow.
        ASSERT_NE(results, lines.end()) << c.what;
        // Skips the marker and the one line after it, so the section opens with the case's title.
        Lines section(results + 2, lines.end());
        expectBlocks(section, c.blocks, c.what);
        // Searches the whole section, also the lines between the blocks and after the last one.
        for (const std::string& text : c.absent)
            for (const std::string& line : section)
                EXPECT_EQ(line.find(text), std::string::npos) << c.what << ": [" << line << "]";
    }
}

}  // namespace
