// SORM and the integrated failure probability of every ANALYSIS set of two
// generated case files, against probabilities computed outside the project
// (SORM by another library at the same design point; the integral by an
// adaptive rule for two variables and fine tensor Gauss-Legendre rules for
// three and four), and the integral of every set of three and four
// variables against nested adaptive Gauss-Kronrod quadrature computed once
// from the same models (bench/pfreference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "beyondform/designpointset.h"
#include "beyondform/integral.h"
#include "beyondform/sorm.h"
#include "exactform/designpoints.h"
#include "exactform/formsolve.h"
#include "exactform/tests/exactcases.h"

namespace {

using namespace exactcases;

struct Row {
    int caseNumber;
    int set;
    int n;
    double pfBreitung;
    double pfTvedt;
    double pfIntegral;
    double integralError;
};

std::vector<std::string> tabFields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

std::vector<Row> readRows(const std::string& path) {
    std::vector<Row> rows;
    const std::vector<std::string> lines = linesOf(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = tabFields(lines[i]);
        rows.push_back({std::stoi(f.at(0)), std::stoi(f.at(1)), std::stoi(f.at(2)), std::stod(f.at(5)),
                        std::stod(f.at(7)), std::stod(f.at(8)), std::stod(f.at(9))});
    }
    return rows;
}

double relative(double value, double reference) { return std::fabs(value - reference) / std::fabs(reference); }

void checkFile(const std::string& name) {
    const std::vector<Case> cases = readCaseFile(std::string(SHARED_FIXTURE_DIR) + "/exactform/" + name + ".txt");
    for (const Row& row : readRows(std::string(SHARED_FIXTURE_DIR) + "/exactform/pf-" + name + ".tsv")) {
        SCOPED_TRACE(name + " case " + std::to_string(row.caseNumber) + " set " + std::to_string(row.set));
        const Case& item = cases.at(static_cast<std::size_t>(row.caseNumber - 1));
        const std::vector<exactform::Variable> variables =
            exactVariables(item, item.sets.at(static_cast<std::size_t>(row.set - 1)));
        const exactform::FormResult form = exactform::solveForm(variables);
        ASSERT_EQ(form.status, exactform::Status::ok);
        const beyondform::SormResult sorm = beyondform::sormAt(variables, form.u, form.beta);
        EXPECT_EQ(sorm.status, beyondform::SormStatus::ok);
        EXPECT_LE(relative(sorm.pfBreitung, row.pfBreitung), 1e-5);
        EXPECT_LE(relative(sorm.pfTvedt, row.pfTvedt), 1e-5);
        const beyondform::IntegralResult integral = beyondform::integrateFailure(variables, {form.u}, 1);
        ASSERT_EQ(integral.method, beyondform::IntegralMethod::quadrature);
        // A reference whose own rules disagree by more than 1e-6 is no reference.
        if (row.integralError > 1e-6) continue;
        const double trueError = relative(integral.pf, row.pfIntegral);
        if (row.n == 2) {
            EXPECT_LE(trueError, 1e-9);
        }
        // Within 1e-3, or the set's error estimate says it is not; and the
        // estimate is never below the error (the models' digits aside).
        EXPECT_LE(trueError, std::max(1e-3, integral.error));
        EXPECT_LE(trueError, std::max(integral.error, 1e-8));
    }
}

TEST(ReferenceProbabilities, EveryAnalysisSetOfTheFormsFile) { checkFile("forms"); }

TEST(ReferenceProbabilities, EveryAnalysisSetOfTheTailsFile) { checkFile("tails"); }

}  // namespace

namespace {

// A FRECHET wind gives the first set two design points (BETA 4.897, and a
// farther one where the wind stays moderate and the live load is high): the
// rules cover both. Against a tensor Gauss-Legendre rule computed once (20
// points on panels of 0.5 over [-9, 9] and 9 beyond every design point, 920
// per dimension, variable 1 in closed form): within 1e-3 with both points,
// and within the stated error on both sets.
TEST(ReferenceProbabilities, EveryDesignPointIsCovered) {
    const std::vector<Case> cases = readCaseFile(std::string(FIXTURE_DIR) + "/twodesignpoints.txt");
    const double bruteForce[] = {6.361777091089e-07, 5.156835821951e-07};
    const std::size_t points[] = {2, 1};
    for (std::size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s + 1);
        const std::vector<exactform::Variable> variables = exactVariables(cases.at(0), cases.at(0).sets.at(s));
        const exactform::FormResult nearest = exactform::nearestDesignPoint(variables);
        const std::vector<std::vector<double>> all = beyondform::designPointSet(variables, nearest.u);
        ASSERT_EQ(all.size(), points[s]);
        const beyondform::IntegralResult integral = beyondform::integrateFailure(variables, all, 1);
        EXPECT_LE(relative(integral.pf, bruteForce[s]), 1e-3);
        EXPECT_LE(relative(integral.pf, bruteForce[s]), integral.error);
    }
}

}  // namespace

namespace {

struct NestedRow {
    int caseNumber;
    int set;
    bool safe;  // the value is P(G > 0)
    double p;
};

std::vector<NestedRow> readNestedRows(const std::string& path) {
    std::vector<NestedRow> rows;
    const std::vector<std::string> lines = linesOf(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = tabFields(lines[i]);
        rows.push_back({std::stoi(f.at(0)), std::stoi(f.at(1)), f.at(3) == "safe", std::stod(f.at(4))});
    }
    return rows;
}

// Every set of three and four variables, integrated over every design point
// found as a run integrates it: within 1e-3 of the nested rule or the
// stated error says it is not (three sets with FRECHET loads), and the
// stated error never below the true one (the reference holds to about
// 1e-10; its two integrands, each with another variable in closed form,
// agree to 2.3e-12 or better).
void checkAgainstNestedRule(const std::string& name) {
    const std::vector<Case> cases = readCaseFile(std::string(SHARED_FIXTURE_DIR) + "/exactform/" + name + ".txt");
    const std::vector<NestedRow> rows = readNestedRows(std::string(FIXTURE_DIR) + "/nested-" + name + ".tsv");
    ASSERT_GT(rows.size(), 10u);
    for (const NestedRow& row : rows) {
        SCOPED_TRACE(name + " case " + std::to_string(row.caseNumber) + " set " + std::to_string(row.set));
        const Case& item = cases.at(static_cast<std::size_t>(row.caseNumber - 1));
        const std::vector<exactform::Variable> variables =
            exactVariables(item, item.sets.at(static_cast<std::size_t>(row.set - 1)));
        const exactform::FormResult nearest = exactform::nearestDesignPoint(variables);
        ASSERT_EQ(nearest.status, exactform::Status::ok);
        const beyondform::IntegralResult integral = beyondform::integrateFailure(
            variables, beyondform::designPointSet(variables, nearest.u), beyondform::seedOf(variables));
        ASSERT_EQ(integral.method, beyondform::IntegralMethod::quadrature);
        const double trueError = relative(row.safe ? integral.complement : integral.pf, row.p);
        EXPECT_LE(trueError, std::max(1e-3, integral.error));
        EXPECT_LE(trueError, std::max(integral.error, 1e-9)) << "stated " << integral.error;
    }
}

TEST(ReferenceProbabilities, ThreeAndFourVariablesOfTheFormsFileAgainstTheNestedRule) {
    checkAgainstNestedRule("forms");
}

TEST(ReferenceProbabilities, ThreeAndFourVariablesOfTheTailsFileAgainstTheNestedRule) {
    checkAgainstNestedRule("tails");
}

}  // namespace
