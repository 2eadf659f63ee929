/*
 * Writes the calibration's results as two CSV tables, one row per factor and one row per set. Each
 * table is a header constant followed by rows built with a chain of add() calls, and nothing
 * checks one against the other, so a column must be added to both at the same place.
 */
#include "calibration/run/calibrationcsv.h"

#include <string>

#include "calibration/setindexes.h"
#include "csv/csvtext.h"

const char* const kFactorsHeader = "name,lower,upper,start,calibrated,rounded,at_bound,gamma";
const char* const kCalibrationHeader =
    "case,set,title,weight,target_beta,xn1_start,beta_start,xn1_calibrated,beta_calibrated,xn1_rounded,"
    "beta_rounded,chi,index";
// Starts with a comma because it is appended directly to kCalibrationHeader.
const char* const kIndexesHeader =
    ",beta_start_form,beta_start_sorm,beta_start_integral,beta_rounded_form,beta_rounded_sorm,beta_rounded_integral";

void writeFactorsCsv(FileTable& files, int fileNumber, const calibration::Calibration& result) {
    files.writeLine(fileNumber, kFactorsHeader);
    for (const calibration::FactorResult& factor : result.factors) {
        CsvRow row;
        // The gamma field is left empty for a factor that is not a resistance's, which keeps every
        // row at eight fields. A calibrated resistance factor of 0.8 gives 1.25.
        row.add(csvText(factor.factor.name))
            .add(csvDouble(factor.factor.lower))
            .add(csvDouble(factor.factor.upper))
            .add(csvDouble(factor.factor.start))
            .add(csvDouble(factor.calibrated))
            .add(factor.roundedText)
            .add(csvBool(factor.atBound))
            .add(factor.factor.resistance ? csvDouble(1 / factor.calibrated) : Text());
        files.writeLine(fileNumber, row.text());
    }
}

void writeCalibrationCsv(FileTable& files, int fileNumber, const calibration::Study& study,
                         const calibration::Calibration& result) {
    const bool indexes = result.index != calibration::IndexKind::form;
    files.writeLine(fileNumber, indexes ? Text(kCalibrationHeader) + kIndexesHeader : Text(kCalibrationHeader));
    for (const calibration::SetRow& r : result.rows) {
        // r.set is a position in study.sets, so the study must be the one that was calibrated.
        const calibration::StudySet& set = study.sets[r.set];
        const calibration::StudyCase& c = study.cases[set.caseIndex];
        CsvRow row;
        row.add(std::to_string(c.number))
            .add(std::to_string(set.number))
            .add(csvText(c.title))
            .add(csvDouble(r.weight))
            .add(csvSingle(c.targetBeta))
            .add(csvDouble(r.start.xn1))
            .add(csvDouble(r.start.beta))
            .add(csvDouble(r.calibrated.xn1))
            .add(csvDouble(r.calibrated.beta))
            .add(csvSingle(r.xn1Rounded))
            .add(csvDouble(r.betaRounded))
            .add(csvDouble(r.chi))
            .add(calibration::indexKindText(result.index));
        // The start's three indexes come before the rounded factors' three, as in kIndexesHeader,
        // taking a row from 13 fields to 19.
        if (indexes)
            for (const calibration::SetIndexes* at : {&r.startIndexes, &r.roundedIndexes})
                row.add(csvDouble(at->form)).add(csvDouble(at->sorm)).add(csvDouble(at->integral));
        files.writeLine(fileNumber, row.text());
    }
}
