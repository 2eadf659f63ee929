/*
 * Builds the text of the CSV rows, less the key that the caller puts in front. The header strings
 * name the columns and the row functions add their fields in the same order, so a column added,
 * dropped or moved must change in both. A value that does not apply becomes an empty field rather
 * than being left out, which keeps later columns in place.
 */
#include "csv/csvrows.h"

#include <string>

#include "engine/solvermessages.h"
#include "exactform/transforms.h"

namespace {

// The set's messages, kept apart by "; " (the report runs them together).
Text messageField(const Text& line) {
    Text field;
    // The separator goes only between messages, so A and B give "A; B". Quoting comes last, to
    // make the joined text one field.
    for (const Text& message : solverMessages(line)) field += (field.empty() ? "" : "; ") + message;
    return csvText(field);
}

}  // namespace

const char* const kSetsHeader =
    "case,set,title,mode,type_code,target_beta,variables,beta,pf,xn1,phic,converged,message,"
    "exact_beta,exact_pf,exact_xn1,exact_status,agrees";
const char* const kProbabilitiesHeader =
    ",pf_breitung,pf_tvedt,sorm_status,pf_integral,pf_integral_error,beta_integral,integral_method,xn1_integral,"
    "xn1_integral_status";
const char* const kVariablesHeader =
    "case,set,i,name,dist,xn,mean_ratio,cov,factor,xstar,alpha,cdf,mustar,sigstar,dist_word";

// Fills the columns from mode to agrees. pf is worked out here from beta: a beta of 3 gives about
// 0.00135. phic is empty when it is NaN, exact_xn1 in analysis mode, and agrees unless the exact
// check ended ok; exact_beta and exact_pf are written whatever exact_status says.
Text setRowTail(const CaseData& solved, const SetResult& result) {
    const bool analysis = solved.mode == kAnalysis;
    const exactform::ExactCheck& exact = result.exact;
    const bool checked = exact.status == exactform::Status::ok;
    CsvRow row;
    row.add(analysis ? "ANALYSIS" : "DESIGN")
        .add(std::to_string(solved.typeCode))
        .add(csvSingle(solved.targetBeta))
        .add(std::to_string(solved.varCount))
        .add(csvSingle(result.beta))
        .add(csvDouble(exactform::normalUpperTail(result.beta)))
        .add(csvSingle(result.xn1))
        .add(std::isnan(result.phic) ? Text() : csvSingle(result.phic))
        .add(csvBool(result.converged))
        .add(messageField(result.message))
        .add(csvDouble(exact.beta))
        .add(csvDouble(exact.pf))
        .add(analysis ? Text() : csvDouble(exact.nominal))
        .add(exactform::statusText(exact.status))
        .add(checked ? csvBool(exact.agrees) : Text());
    return row.text();
}

// The empty first field makes the text begin with a comma, as its header does, so it can be
// appended straight to setRowTail's row. xn1_integral is filled only for a design whose status is
// ok; in analysis mode its status is empty too.
Text probabilityFields(const CaseData& solved, const beyondform::SetProbabilities& p) {
    const bool design = solved.mode != kAnalysis;
    const bool designFound = design && p.designStatus == exactform::Status::ok;
    CsvRow row;
    row.add(Text())
        .add(csvDouble(p.sorm.pfBreitung))
        .add(csvDouble(p.sorm.pfTvedt))
        .add(beyondform::sormStatusText(p.sorm.status))
        .add(csvDouble(p.integral.pf))
        .add(csvDouble(p.integral.error))
        .add(csvDouble(p.betaIntegral))
        .add(beyondform::integralMethodText(p.integral.method))
        .add(designFound ? csvDouble(p.xn1Integral) : Text())
        .add(design ? Text(exactform::statusText(p.designStatus)) : Text());
    return row.text();
}

// i counts from 1 and indexes the slots directly. dist is named from the code and dist_word comes
// from the text field, so they can differ: an unrecognised word such as EXPONENTIAL leaves the
// slot's earlier code in place.
Text variableRowTail(const CaseData& d, int i) {
    const std::size_t s = static_cast<std::size_t>(i);
    CsvRow row;
    row.add(std::to_string(i))
        .add(csvText(d.nameField[s]))
        .add(solvedDistributionName(d.distCode[s]))
        .add(csvSingle(d.nominal[s]))
        .add(csvSingle(d.modelBias[s]))
        .add(csvSingle(d.modelCov[s]))
        .add(csvSingle(d.partialFactor[s]))
        .add(csvSingle(d.xStar[s]))
        .add(csvSingle(d.alpha[s]))
        .add(csvSingle(d.cdfAtCheck[s]))
        .add(csvSingle(d.muStar[s]))
        .add(csvSingle(d.sigStar[s]))
        .add(csvText(d.distField[s]));
    return row.text();
}
