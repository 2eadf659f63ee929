// The exact check against reference FORM values computed outside the
// project for every set of two generated case files, with the models built
// from exact constants: ANALYSIS sets give the index, DESIGN sets the Xn(1)
// whose index is the target; both within 1e-7 relative.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exactform/tests/exactcases.h"

namespace {

using namespace exactcases;

void checkFile(const std::string& name) {
    const std::string folder = std::string(SHARED_FIXTURE_DIR) + "/exactform/";
    const std::vector<Case> cases = readCaseFile(folder + name + ".txt");
    const std::vector<Reference> references = readReferences(folder + name + ".tsv");
    std::size_t checked = 0;
    for (const Reference& ref : references) {
        SCOPED_TRACE(name + " case " + std::to_string(ref.caseNumber) + " set " + std::to_string(ref.set) + " " +
                     ref.flags);
        const Case& item = cases.at(static_cast<std::size_t>(ref.caseNumber - 1));
        const std::vector<float>& set = item.sets.at(static_cast<std::size_t>(ref.set - 1));
        std::vector<exactform::Variable> variables = exactVariables(item, set);
        ASSERT_EQ(ref.mode, item.analysis ? "ANALYSIS" : "DESIGN");
        if (item.analysis) {
            const exactform::FormResult form = exactform::solveForm(variables);
            ASSERT_EQ(form.status, exactform::Status::ok);
            EXPECT_NEAR(form.beta, ref.value, 1e-7 * std::fabs(ref.value));
        } else {
            const exactform::DesignResult design =
                exactform::solveDesign(variables, exactFit(item.variables[0]), item.target, set[0]);
            ASSERT_EQ(design.status, exactform::Status::ok);
            EXPECT_NEAR(design.nominal, ref.value, 1e-7 * std::fabs(ref.value));
        }
        ++checked;
    }
    std::size_t sets = 0;
    for (const Case& item : cases) sets += item.sets.size();
    EXPECT_EQ(checked, sets);
}

TEST(ReferenceValues, EverySetOfTheFormsFile) { checkFile("forms"); }

TEST(ReferenceValues, EverySetOfTheTailsFile) { checkFile("tails"); }

}  // namespace
