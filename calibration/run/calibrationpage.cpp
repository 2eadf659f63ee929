/*
 * Builds the calibration's HTML page in one string and writes it with a single call.
 * calibrationPage() runs the section functions in reading order, and each appends its part to the
 * same string. The sections share cells() for table rows and note() for remarks. Neither helper
 * escapes what it is given, so text from the case file or the optimiser goes through htmlText()
 * before it reaches them.
 */
#include "calibration/run/calibrationpage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calibration/run/chicharts.h"
#include "calibration/setindexes.h"
#include "exactform/exactstatus.h"
#include "pages/htmltext.h"
#include "pages/pagehead.h"
#include "pages/pagetext.h"

namespace {

using calibration::Calibration;
using calibration::SetRow;
using calibration::Study;

// Appends one table row, with tag choosing between heading and data cells. With numbers set, every
// cell but the first gets the number class: the first column holds a label such as a factor's
// name. The values go in as they are, so a caller can pass markup but must escape free text.
void cells(std::string& page, const char* tag, const std::vector<std::string>& values, bool numbers = false) {
    page += "<tr>";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool number = numbers && i > 0;
        page += std::string("<") + tag + (number ? " class=\"num\">" : ">") + values[i] + "</" + tag + ">";
    }
    page += "</tr>\r\n";
}

void note(std::string& page, const std::string& text) { page += "<p class=\"note\">" + text + "</p>\r\n"; }

void header(std::string& page, const CalibrationHeading& heading, const Study& study, calibration::IndexKind index) {
    // The symmetric text carries markup for its exponent, so it is not escaped, unlike the index's
    // meaning below. The asymmetric text takes c from kAsymmetry, so the page follows a change of
    // the constant.
    const std::string objective =
        heading.objective == calibration::ObjectiveKind::symmetric
            ? "sym: the weighted mean of (BETA - target)<sup>2</sup>"
            : "asym: the weighted mean of c d + exp(-c d) - 1, d = BETA - target, c = " +
                  tableNumber(calibration::kAsymmetry, 2);
    appendPageHead(page, {"Calibration", heading.caseFileName, heading.runDate, heading.runTime},
                   {{"Objective", objective},
                    {"Index", std::string(calibration::indexKindText(index)) + ": " +
                                  htmlText(calibration::indexKindMeaning(index))},
                    {"Cases taking part", std::to_string(study.cases.size())},
                    {"Sets taking part", std::to_string(study.sets.size())}});
}

void factorsTable(std::string& page, const Calibration& result) {
    page += "<section class=\"factors\">\r\n<h2>Factors</h2>\r\n<table class=\"factors\">\r\n";
    cells(page, "th", {"Name", "Lower", "Upper", "Start", "Calibrated", "Rounded", "At a bound", "Gamma = 1/factor"});
    // Remembers whether any factor belongs to a resistance, as the note under the table is written
    // only then.
    bool resistance = false;
    for (const calibration::FactorResult& f : result.factors) {
        resistance = resistance || f.factor.resistance;
        // atUpper is consulted only when atBound holds; a factor inside its bounds shows "no"
        // whatever atUpper says.
        const char* bound = !f.atBound ? "no" : f.atUpper ? "upper" : "lower";
        // Gamma comes from the calibrated factor before rounding, so it can differ slightly from
        // one worked out from the rounded column. Other factors get an empty cell to keep the
        // eight columns.
        cells(page, "td",
              {htmlText(f.factor.name), tableNumber(f.factor.lower, 4), tableNumber(f.factor.upper, 4),
               tableNumber(f.factor.start, 4), tableNumber(f.calibrated, 6), htmlText(f.roundedText), bound,
               f.factor.resistance ? tableNumber(1 / f.calibrated, 6) : std::string()},
              true);
    }
    page += "</table>\r\n";
    if (resistance)
        note(page, "A resistance's factor multiplies its nominal value Xn(1), as phi = 1/gamma does; its gamma is "
                   "1/factor.");
    page += "</section>\r\n";
}

// The order of the values must match the heading row in statisticsTable(), which calls this once
// for each of the three factor sets.
void statisticsRow(std::string& page, const char* label, const calibration::BetaStatistics& s) {
    cells(page, "td",
          {label, tableNumber(s.objective, 6), tableNumber(s.mean, 4), tableNumber(s.deviation, 4),
           tableNumber(s.minimum, 4), tableNumber(s.maximum, 4), std::to_string(s.below), std::to_string(s.failed)},
          true);
}

void statisticsTable(std::string& page, const Calibration& result) {
    page += "<section class=\"statistics\">\r\n<h2>Statistics</h2>\r\n<table class=\"statistics\">\r\n";
    cells(page, "th",
          {"Factors", "Objective", "Mean BETA", "Standard deviation", "Minimum", "Maximum", "Below the target",
           "No BETA"});
    statisticsRow(page, "start", result.atStart);
    statisticsRow(page, "calibrated", result.atCalibrated);
    statisticsRow(page, "rounded", result.atRounded);
    page += "</table>\r\n";
    note(page, "Weighted over the sets of positive weight; the rounded factors' values are those veskalor computes "
               "for the calibrated case file.");
    page += "</section>\r\n";
}

void leftOut(std::string& page, const Study& study, const Calibration& result) {
    page += "<section class=\"left-out\">\r\n<h2>Sets left out</h2>\r\n";
    // Counts every row without a positive weight. That includes the sets that failed at the start
    // factors, since the check gave them the weight 0.
    std::int64_t weightless = 0;
    for (const SetRow& row : result.rows)
        if (!(row.weight > 0)) ++weightless;
    // Failing sets need no test of their own here: their weight 0 already makes the count
    // positive.
    if (study.leftOut.empty() && weightless == 0) note(page, "Every set of the case file takes part.");
    // These are whole cases that the study left out, each with its number of sets and the reason;
    // the failing sets further down belong to cases that do take part.
    if (!study.leftOut.empty()) {
        page += "<table class=\"left-out\">\r\n";
        cells(page, "th", {"Case", "Title", "Sets", "Why"});
        for (const calibration::LeftOutCase& c : study.leftOut)
            cells(page, "td", {std::to_string(c.number), htmlText(c.title), std::to_string(c.sets), htmlText(c.why)});
        page += "</table>\r\n";
    }
    if (!result.leftOutSets.empty()) {
        note(page, "The solve of these sets fails at the start factors; they count for nothing:");
        page += "<table class=\"failing\">\r\n";
        cells(page, "th", {"Case", "Set", "Status"});
        for (const calibration::FailingSet& f : result.leftOutSets) {
            const calibration::StudySet& set = study.sets[f.set];
            cells(page, "td", {std::to_string(study.cases[set.caseIndex].number), std::to_string(set.number),
                               exactform::statusText(f.status)});
        }
        page += "</table>\r\n";
        // Takes off the failing sets just listed, so that none is reported twice. With five sets
        // of weight 0, two of them failing, the last note speaks of three.
        weightless -= static_cast<std::int64_t>(result.leftOutSets.size());
    }
    if (weightless > 0)
        note(page, std::to_string(weightless) + " set" + (weightless == 1 ? " has" : "s have") +
                       " the weight 0 and count for nothing.");
    page += "</section>\r\n";
}

void optimiserSection(std::string& page, const Study& study, const Calibration& result) {
    page += "<section class=\"optimiser\">\r\n<h2>Optimiser</h2>\r\n<table class=\"optimiser\">\r\n";
    page += "<tr><th>Method</th><td>" + htmlText(result.end.method) + "</td></tr>\r\n";
    page += "<tr><th>Evaluations</th><td>" + std::to_string(result.evaluations) + "</td></tr>\r\n";
    page += "<tr><th>Stopped</th><td>" + htmlText(result.end.stop) + "</td></tr>\r\n";
    page += "<tr><th>Objective at the end</th><td>" + tableNumber(result.end.value, 8) + "</td></tr>\r\n</table>\r\n";
    // Tests the full count, not the list, which holds only the first failures.
    if (result.failureCount == 0) {
        note(page, "Every solve of every evaluation converged.");
    } else {
        note(page, std::to_string(result.failureCount) +
                       " solves failed; each counted with the set's last BETA and a penalty of " +
                       tableNumber(calibration::kFailurePenalty, 1) + ", so the optimiser backed off.");
        page += "<table class=\"failures\">\r\n";
        cells(page, "th", {"Evaluation", "Case", "Set", "Status"});
        for (const calibration::FailureEvent& e : result.failures) {
            // e.set is a position in study.sets; the case and set numbers shown are looked up from
            // it.
            const calibration::StudySet& set = study.sets[e.set];
            cells(page, "td",
                  {std::to_string(e.evaluation), std::to_string(study.cases[set.caseIndex].number),
                   std::to_string(set.number), exactform::statusText(e.status)});
        }
        page += "</table>\r\n";
        // The count can exceed the kept events, which stop at kKeptFailures. After 250 failed
        // solves the table has 100 rows and this note says so.
        if (result.failureCount > static_cast<std::int64_t>(result.failures.size()))
            note(page, "The table shows the first " + std::to_string(result.failures.size()) + ".");
    }
    page += "</section>\r\n";
}

}  // namespace

// The header must come first, as it opens the document whose body and root are closed at the end.
// The sections between them each close what they open, so they can be moved without breaking the
// page.
std::string calibrationPage(const CalibrationHeading& heading, const Study& study, const Calibration& result) {
    std::string page;
    header(page, heading, study, result.index);
    factorsTable(page, result);
    statisticsTable(page, result);
    appendChiCharts(page, study, result, heading.chiRule);
    leftOut(page, study, result);
    optimiserSection(page, study, result);
    page += "</body>\r\n</html>\r\n";
    return page;
}

void writeCalibrationPage(FileTable& files, int fileNumber, const CalibrationHeading& heading, const Study& study,
                          const Calibration& result) {
    // The page is complete in memory before this call, so the file receives it whole rather than
    // section by section.
    files.writeText(fileNumber, calibrationPage(heading, study, result));
}
