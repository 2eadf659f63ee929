/*
 * Turns a finished study calibration into a CSV text, with a row for each mode of each design
 * point, and into the cases, sets, rows and designs of the calibration page. The lists run in
 * parallel: index p names the same point in plan.points and in the result's start, calibrated,
 * rounded and written lists, and index m the same mode in point.modes and modeBeta. The helpers at
 * the top follow indices through the plan and the study file to the names, and both outputs use
 * them.
 */
#include "study/run/studyoutputs.h"

#include <string>

#include "csv/csvtext.h"
#include "textlayer/numbertext.h"

// Five columns for the mode, then five for each of the three sets of factors. The order must match
// the cells added in writeStudyCalibrationCsv and addColumns, as nothing ties a cell to its
// heading but its position.
const char* const kStudyCalibrationHeader =
    "situation,chi,mode,weight,target_beta,"
    "design_equation_start,design_leading_start,z_start,beta_start,governs_start,"
    "design_equation_calibrated,design_leading_calibrated,z_calibrated,beta_calibrated,governs_calibrated,"
    "design_equation_rounded,design_leading_rounded,z_rounded,beta_rounded,governs_rounded";

namespace {

// The slot is a position in the situation's own list of actions, whose entry is in turn an index
// into file.actions. kNoLeading is no such position and has to be caught before the lookup.
Text leadingName(const study::StudyFile& file, const study::DesignPoint& point, int slot) {
    if (slot == study::kNoLeading) return "none";
    return file.actions[file.situations[point.situation].actions[static_cast<std::size_t>(slot)]].name;
}

// The design combination's leading action: none at chi 0, where no mode has one.
int designLeading(const study::StudyPlan& plan, const study::DesignPoint& point, const study::Design& design) {
    // The first mode answers for the whole point, so a point needs at least one mode.
    if (point.modes.front().leading == study::kNoLeading) return study::kNoLeading;
    return plan.situations[point.situation].combinations[design.combination].leading;
}

const Text& equationName(const study::StudyFile& file, const study::StudyPlan& plan, const study::DesignPoint& point,
                         const study::Design& design) {
    return file.equations[plan.situations[point.situation].combinations[design.combination].equation].name;
}

// "6.10a with Imposed leading", "6.10a with permanent actions only".
Text combinationText(const study::StudyFile& file, const study::StudyPlan& plan, const study::DesignPoint& point,
                     const study::Design& design) {
    return equationName(file, plan, point, design) + " with " +
           leadingText(file, point, designLeading(plan, point, design));
}

// One set of factors' columns of a mode's row.
struct Columns {
    // A reference, not a copy: the design must outlive this struct, which the calls below build
    // just for the length of addColumns.
    const study::Design& design;
    double z;
    double beta;
    bool governs;
};

// Adds the five cells in the order of one group of the header; called once each for start,
// calibrated and rounded, in that order.
void addColumns(CsvRow& row, const study::StudyFile& file, const study::StudyPlan& plan,
                const study::DesignPoint& point, const Columns& columns) {
    row.add(csvText(equationName(file, plan, point, columns.design)))
        .add(csvText(leadingName(file, point, designLeading(plan, point, columns.design))))
        .add(csvDouble(columns.z))
        .add(csvDouble(columns.beta))
        .add(csvBool(columns.governs));
}

// z as the situations file holds it (its three decimals at a total of 1000),
// per unit of the total: the single's shortest text, so no digits of the
// single's binary form come along.
double writtenZ(float xn1) { return static_cast<double>(textToNumber(csvSingle(xn1))) / study::kWrittenTotal; }

}  // namespace

Text leadingText(const study::StudyFile& file, const study::DesignPoint& point, int slot) {
    if (slot == study::kNoLeading) return "permanent actions only";
    return leadingName(file, point, slot) + " leading";
}

void writeStudyCalibrationCsv(FileTable& files, int fileNumber, const study::StudyFile& file,
                              const study::StudyPlan& plan, const study::StudyCalibration& result) {
    Text text = Text(kStudyCalibrationHeader) + "\r\n";
    for (std::size_t p = 0; p < plan.points.size(); ++p) {
        const study::DesignPoint& point = plan.points[p];
        const study::WrittenPoint& written = result.situations.points[p];
        for (std::size_t m = 0; m < point.modes.size(); ++m) {
            CsvRow row;
            row.add(csvText(file.situations[point.situation].name))
                .add(csvDouble(point.chi))
                .add(csvText(leadingName(file, point, point.modes[m].leading)))
                .add(csvDouble(point.weight))
                .add(csvDouble(point.target));
            const study::PointOutcome& start = result.start[p];
            const study::PointOutcome& calibrated = result.calibrated[p];
            // governs is true for the one mode whose index is the point's governing index, and
            // false in the point's other rows.
            addColumns(row, file, plan, point, {start.design, start.design.z, start.modeBeta[m], start.governing == m});
            addColumns(row, file, plan, point,
                       {calibrated.design, calibrated.design.z, calibrated.modeBeta[m], calibrated.governing == m});
            // The design comes from the rounded result, but z, beta and governs from the written
            // point. With a written total of 1000, a single 1234.568 gives z 1.234568; widened
            // directly it would bring along 1234.5679931640625.
            addColumns(row, file, plan, point,
                       {result.rounded[p].design, writtenZ(written.xn1),
                        written.modeBeta[m], written.governing == m});
            text += row.text() + "\r\n";
        }
    }
    // The text is gathered whole and handed over in one call.
    files.writeText(fileNumber, text);
}

calibration::Study pageStudy(const study::StudyFile& file, const study::StudyPlan& plan) {
    calibration::Study page;
    for (std::size_t s = 0; s < file.situations.size(); ++s) {
        calibration::StudyCase c;
        c.number = static_cast<std::int64_t>(s + 1);
        c.title = file.situations[s].name;
        c.targetBeta = static_cast<float>(file.situations[s].target);
        // A case's sets lie side by side in page.sets, found by first index and count. With three
        // points in the first situation and two in the second, the cases hold 0 and 3, then 3 and
        // 2.
        c.firstSet = page.sets.size();
        for (std::size_t p = 0; p < plan.points.size(); ++p) {
            // Walking all points once per situation groups the sets by case whatever the order of
            // the plan; a situation without points gets a count of 0.
            if (plan.points[p].situation != s) continue;
            calibration::StudySet set;
            set.caseIndex = s;
            // Numbers start at 1 while caseIndex stays a zero-based index.
            set.number = static_cast<std::int64_t>(plan.points[p].chiIndex + 1);
            page.sets.push_back(set);
        }
        c.setCount = page.sets.size() - c.firstSet;
        page.cases.push_back(c);
    }
    page.casesRead = static_cast<std::int64_t>(page.cases.size());
    return page;
}

calibration::Calibration pageCalibration(const study::StudyFile& file, const study::StudyPlan& plan,
                                         const study::StudyCalibration& result) {
    calibration::Calibration page;
    page.factors = result.factors;
    const auto outcome = [](const study::PointOutcome& point) {
        return calibration::SetOutcome{point.design.z, point.beta, point.status};
    };
    for (std::size_t p = 0; p < plan.points.size(); ++p) {
        calibration::SetRow row;
        // This is the point's index in the plan, whereas pageStudy lists sets situation by
        // situation. The two name the same set as long as the plan keeps its points in the order
        // of the situations.
        row.set = p;
        row.weight = plan.points[p].weight;
        row.target = plan.points[p].target;
        row.start = outcome(result.start[p]);
        row.calibrated = outcome(result.calibrated[p]);
        // Kept at the scale of the written file, unlike the z of the CSV, which is divided by the
        // written total.
        row.xn1Rounded = result.situations.points[p].xn1;
        row.betaRounded = result.situations.points[p].beta;
        row.chi = plan.points[p].chi;
        page.rows.push_back(row);
        const study::DesignPoint& point = plan.points[p];
        // Pairs the combination that gave the design with the leading action of the mode that
        // governs beta; these are looked up separately and may name different actions.
        const auto design = [&](const study::Design& at, std::size_t governing) {
            return calibration::PointDesign{combinationText(file, plan, point, at),
                                            leadingText(file, point, point.modes[governing].leading)};
        };
        // In the order start, calibrated, rounded. The last takes its governing mode from the
        // written point, as the governs column of the CSV does.
        page.designs.push_back({design(result.start[p].design, result.start[p].governing),
                                design(result.calibrated[p].design, result.calibrated[p].governing),
                                design(result.rounded[p].design, result.situations.points[p].governing)});
    }
    const calibration::ObjectiveKind kind = file.objective;
    // One weight per point, in the same order as page.rows.
    std::vector<double> weights;
    for (const study::DesignPoint& point : plan.points) weights.push_back(point.weight);
    using calibration::SetRow;
    // The statistics need the finished rows, so they follow the loop; the three calls differ only
    // in which beta they pick from a row.
    page.atStart = calibration::statisticsOf(page.rows, weights, kind, [](const SetRow& row) { return row.start.beta; });
    page.atCalibrated =
        calibration::statisticsOf(page.rows, weights, kind, [](const SetRow& row) { return row.calibrated.beta; });
    page.atRounded =
        calibration::statisticsOf(page.rows, weights, kind, [](const SetRow& row) { return row.betaRounded; });
    page.end = result.end;
    page.evaluations = result.evaluations;
    page.failureCount = result.failureCount;
    return page;
}
