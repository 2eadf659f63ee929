/*
 * Writes a study's design points as the text of a case file and computes each point's index from
 * the numbers as that text holds them, not from the unrounded ones. Writer first splits the points
 * into cases, then composes each case's lines while filling a record from the same texts, and
 * queues a copy of the record for each set. Once the whole text stands, the queued sets are
 * checked in parallel, and each point takes the lowest index among its modes. Points are addressed
 * throughout by their position in the plan.
 */
#include "study/situationsfile.h"

#include <cmath>
#include <string>

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include "calibration/setindexes.h"
#include "caseinput/casedata.h"
#include "caseinput/round3.h"
#include "engine/engine.h"
#include "exactform/exactcheck.h"
#include "textlayer/maskformatter.h"
#include "textlayer/numbertext.h"

namespace study {

namespace {

const char* const kLineEnd = "\r\n";

// A number as the file writes it, three decimals, and the value the case
// reader makes of that text.
Text fieldText(double value) { return trimBlanks(maskNumber("_ ##.###", value)); }
// Takes the written text and not the value behind it: 0.0714 is written to three decimals and
// comes back as 0.071. The sign is dropped, and the result is a single, like the record's fields.
float readBack(const Text& text) { return round3(toSingle(std::fabs(textToNumber(text)))); }

// Any word not listed gives the normal distribution. A new distribution therefore needs its line
// here, or its index would be computed as for a normal while the text names the new word.
std::int16_t codeOf(const Text& word) {
    if (word == "LOGNOR") return kLognormal;
    if (word == "GAMMA") return kGamma;
    if (word == "GUMBEL") return kGumbel;
    if (word == "FRECHE") return kFrechet;
    if (word == "WEIBUL") return kWeibull;
    return kNormal;
}

// One variable line of a case, with the record's rows as the reader fills them.
struct Line {
    Text name;
    // Points into the study, which must outlive the line.
    const ModelSpec* model;
    // Kept as text, so that the file and the record take the very same digits.
    Text factor;
};

// The cases of one mode of a situation: its points in chi order, split where
// the design combination changes.
struct CaseOfPoints {
    std::size_t situation = 0;
    // The leading action as a slot in the situation's own action list, not an index into the
    // study's actions.
    int leading = kNoLeading;
    std::size_t combination = 0;
    // Positions in the plan's points, which serve for the designs and the written points as well.
    std::vector<std::size_t> points;
};

// Good for one call of write(), which moves the result out.
class Writer {
public:
    Writer(const StudyFile& study, const StudyPlan& plan, const std::vector<double>& factors,
           const std::vector<Design>& designs, int threads)
        : study_(study), plan_(plan), factors_(factors), designs_(designs), threads_(threads) {
        // Sized before anything else, so that the threads later store into elements that no longer
        // move.
        file_.points.resize(plan.points.size());
    }

    SituationsFile write() {
        std::vector<CaseOfPoints> cases;
        std::size_t first = 0;
        for (std::size_t s = 0; s < study_.situations.size(); ++s) {
            // Relies on the plan holding its points situation by situation, one for each chi.
            // Situations of 9 and 4 chi values take the points 0 to 8 and 9 to 12.
            const std::size_t end = first + study_.situations[s].chi.size();
            casesOfSituation(s, first, end, cases);
            first = end;
        }
        file_.cases = static_cast<std::int64_t>(cases.size());
        // The count heads the text, which is why all cases are gathered before the first is
        // written.
        file_.text = std::to_string(cases.size()) + kLineEnd;
        for (const CaseOfPoints& c : cases) writeCase(c);
        // Must follow the last writeCase(), which completes the queue and gives every written
        // point its row of modes.
        checkSets();
        for (WrittenPoint& point : file_.points) {
            // Not a number at first, so the comparison below fails and the first mode is taken
            // whatever its value. Modes of 3.4, 3.1 and 3.1 then give 3.1 with governing 1, the
            // first of the equal ones.
            point.beta = std::numeric_limits<double>::quiet_NaN();
            for (std::size_t m = 0; m < point.modeBeta.size(); ++m)
                if (!(point.modeBeta[m] >= point.beta)) {
                    point.beta = point.modeBeta[m];
                    point.governing = m;
                }
        }
        return std::move(file_);
    }

private:
    static std::size_t modeOf(const DesignPoint& point, int leading) {
        for (std::size_t m = 0; m < point.modes.size(); ++m)
            if (point.modes[m].leading == leading) return m;
        // One past the last mode says that the point has no such mode; casesOfSituation() skips
        // those points, so writeSet() gets a real position.
        return point.modes.size();
    }

    void casesOfSituation(std::size_t s, std::size_t first, std::size_t end, std::vector<CaseOfPoints>& cases) const {
        // The mode without a leading action comes first, then one for each variable action in slot
        // order, which fixes the order of the cases in the file.
        std::vector<int> leadings{kNoLeading};
        const SituationSpec& situation = study_.situations[s];
        for (std::size_t slot = 0; slot < situation.actions.size(); ++slot)
            if (study_.actions[situation.actions[slot]].variable) leadings.push_back(static_cast<int>(slot));
        for (const int leading : leadings) {
            CaseOfPoints current;
            for (std::size_t p = first; p < end; ++p) {
                if (modeOf(plan_.points[p], leading) == plan_.points[p].modes.size()) continue;
                const std::size_t combination = designs_[p].combination;
                // Combinations 0, 0, 1, 0 along chi make three cases, as one that returns later is
                // not joined to its earlier run. The test for emptiness keeps an empty case out
                // when the first point's combination is not 0.
                if (!current.points.empty() && current.combination != combination) {
                    cases.push_back(current);
                    current.points.clear();
                }
                current.situation = s;
                current.leading = leading;
                current.combination = combination;
                current.points.push_back(p);
            }
            if (!current.points.empty()) cases.push_back(current);
        }
    }

    Text titleOf(const CaseOfPoints& c) const {
        // Two leading actions may be named: the one of the mode being checked, and the one of the
        // combination that sized the design. They can differ.
        const SituationSpec& situation = study_.situations[c.situation];
        const Combination& combination = plan_.situations[c.situation].combinations[c.combination];
        const auto actionName = [&](int slot) { return study_.actions[situation.actions[slot]].name; };
        Text title = situation.name + ": " +
                     (c.leading == kNoLeading ? Text("permanent actions only") : actionName(c.leading) + " leading");
        title += "; designed by " + study_.equations[combination.equation].name;
        if (c.leading != kNoLeading) title += " with " + actionName(combination.leading) + " leading";
        return title;
    }

    std::vector<Line> linesOf(const CaseOfPoints& c) const {
        const SituationSpec& situation = study_.situations[c.situation];
        const SituationPlan& plan = plan_.situations[c.situation];
        const Combination& combination = plan.combinations[c.combination];
        const ResistanceSpec& resistance = study_.resistances[situation.resistance];
        // The resistance comes first, and its factor is written as a multiplier, the reciprocal of
        // the divisor: 1.25 becomes 0.8.
        std::vector<Line> lines{{resistance.name, &resistance.model, fieldText(1 / factors_[plan.divisor])}};
        for (std::size_t slot = 0; slot < situation.actions.size(); ++slot) {
            const ActionSpec& action = study_.actions[situation.actions[slot]];
            // writeSet() leaves out the same actions by the same rule; the two must change
            // together, or the values would stand under the wrong lines.
            if (action.variable && c.leading == kNoLeading) continue;
            const ModelSpec* model = !action.variable                        ? &action.permanent
                                     : static_cast<int>(slot) == c.leading ? &action.leading
                                                                           : &action.accompanying;
            lines.push_back({action.name, model, fieldText(effectiveFactor(combination, slot, factors_))});
        }
        return lines;
    }

    void writeCase(const CaseOfPoints& c) {
        const SituationSpec& situation = study_.situations[c.situation];
        const std::vector<Line> lines = linesOf(c);
        Text& text = file_.text;
        text += titleOf(c) + kLineEnd;
        text += "ANALYSIS " + std::to_string(lines.size()) + " 1 " + std::to_string(c.points.size()) + " " +
                fieldText(situation.target) + kLineEnd;
        CaseData record;
        record.ensureSlots(static_cast<int>(lines.size()));
        record.mode = kAnalysis;
        record.varCount = static_cast<std::int16_t>(lines.size());
        record.typeCode = kCalibrationType;
        record.targetBeta = readBack(fieldText(situation.target));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const Text bias = fieldText(line.model->fit.meanPerNominal);
            const Text cov = fieldText(line.model->fit.cov);
            text += line.name + " " + line.model->word + " " + bias + " " + cov + " " + line.factor + kLineEnd;
            const std::size_t slot = i + 1;
            record.distCode[slot] = codeOf(line.model->word);
            record.bias[slot] = readBack(bias);
            record.cov[slot] = readBack(cov);
            record.partialFactor[slot] = readBack(line.factor);
            record.sign[slot] = i == 0 ? 1.0f : -1.0f;
        }
        // The record is reused from set to set: the lines above stay, and writeSet() replaces the
        // nominal values.
        for (const std::size_t p : c.points) writeSet(c, p, record);
    }

    void writeSet(const CaseOfPoints& c, std::size_t p, CaseData& record) {
        const DesignPoint& point = plan_.points[p];
        const SituationSpec& situation = study_.situations[c.situation];
        std::vector<Text> values{fieldText(designs_[p].z * kWrittenTotal)};
        for (std::size_t slot = 0; slot < situation.actions.size(); ++slot)
            if (c.leading != kNoLeading || !study_.actions[situation.actions[slot]].variable)
                values.push_back(fieldText(point.values[slot] * kWrittenTotal));
        Text line;
        for (std::size_t i = 0; i < values.size(); ++i) {
            line += (i ? " " : "") + values[i];
            // There are as many values as lines, so every used slot is overwritten and nothing of
            // the previous set remains.
            record.nominal[i + 1] = readBack(values[i]);
        }
        file_.text += line + kLineEnd;
        WrittenPoint& written = file_.points[p];
        written.xn1 = record.nominal[1];
        // A point comes here once for each of its modes. Only the first visit changes the size,
        // and an entry stays not a number until its set is checked.
        written.modeBeta.resize(point.modes.size(), std::numeric_limits<double>::quiet_NaN());
        // The record is copied, since the next set overwrites it.
        sets_.push_back({record, p, modeOf(point, c.leading)});
    }

    // Each set's exact check, on the threads of the arena, each into its own
    // slot.
    void checkSets() {
        oneapi::tbb::task_arena arena(threads_ > 0 ? threads_ : 1);
        arena.execute([&] {
            // No lock is needed: a point occurs once for each leading action, so no two sets share
            // a point and mode, and neither list grows meanwhile.
            oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, sets_.size()),
                                      [&](const oneapi::tbb::blocked_range<std::size_t>& range) {
                                          for (std::size_t k = range.begin(); k != range.end(); ++k) checkSet(sets_[k]);
                                      });
        });
    }

    // A set as the case reader leaves it in the record, and where its index goes.
    struct WrittenSet {
        CaseData record;
        std::size_t point;
        std::size_t mode;
    };

    // The set's index as veskalor --csv (--pf for another index than FORM's)
    // computes it from the written lines: at the exact check's design point.
    void checkSet(WrittenSet& set) {
        // The distributions are fitted in the set's own copy, and before the check, which works on
        // that record.
        fitAllDistributions(set.record);
        double& beta = file_.points[set.point].modeBeta[set.mode];
        const exactform::ExactCheck check = exactform::checkSet(set.record, set.record.nominal[1]);
        // FORM's index comes straight from the check; the further indexes are computed only when
        // the study asks for one of them.
        beta = study_.index == calibration::IndexKind::form
                   ? check.beta
                   : calibration::indexAmong(study_.index, calibration::checkedIndexes(set.record, check));
    }

    // The inputs are held by reference, so they must live until write() returns.
    const StudyFile& study_;
    const StudyPlan& plan_;
    const std::vector<double>& factors_;
    const std::vector<Design>& designs_;
    int threads_;
    SituationsFile file_;
    std::vector<WrittenSet> sets_;
};

}  // namespace

// Needs one design for each point of the plan, in the same order, and the factors in the order the
// plan's indexes refer to.
SituationsFile situationsFile(const StudyFile& study, const StudyPlan& plan, const std::vector<double>& factors,
                              const std::vector<Design>& designs, int threads) {
    return Writer(study, plan, factors, designs, threads).write();
}

}  // namespace study
