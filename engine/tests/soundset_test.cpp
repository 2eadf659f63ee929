// Sets that the engine solves soundly without any of its guards for huge
// GAMMA shapes or unsound endings taking effect (GAMMA shape 16 at most,
// no rejected update, finite BETA): every row the report reads must stay
// exactly as recorded, the rows left by the report's own equivalentNormal
// calls included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/tests/enginecase.h"

namespace {

// Pins the solver's numerical output bit for bit: three-variable sets are filled, fitted and
// solved, and the results are compared with recorded single-precision values. Rows 0 to 9 are
// copied straight after the solve, because the equivalentNormal calls that follow rewrite muStar
// and sigStar. Those calls supply rows 10 and 11, and the rewritten values become rows 12 and 13.
// The recorded tables, the row names and the copying code share this row order, so a change to one
// must be made in all.
constexpr int kRows = 14;

// One input set with its expected results. The tables have three columns, so a set must have
// exactly three variables.
struct RecordedSet {
    const char* what;
    int mode;
    float targetBeta;
    std::vector<EngineVariable> variables;
    // Recorded values are hexadecimal floating constants, which state a single exactly; a rounded
    // decimal could miss the last bit and fail the equality checks.
    float beta;
    int trialIterations;
    // Indexed by row, then by variable counted from 0: rows[8][0] is alpha(1), about -0.4927 in
    // the first set.
    float rows[kRows][3];
};

// Used only in failure messages, so a wrong order here would mislabel a mismatch without failing
// the test.
const char* const kRowNames[kRows] = {"nominal", "modelBias", "modelCov", "meanValue", "scaleU",
                                      "shapeK",  "muStar",    "sigStar",  "alpha",     "xStar",
                                      "cdf at X*", "pdf at X*", "mu* after the report", "sig* after the report"};

TEST(SoundSets, EveryRowAsRecorded) {
    // In the DESIGN set nominal(1) is a result, not the input: it goes from 1.0 to about 2.0355,
    // and meanValue(1) follows as 1.1 times that, about 2.239. Its BETA is about 3.499986, within
    // the search's relative tolerance of the target 3.5 but not equal to it.
    const RecordedSet sets[] = {
        {"the example set, ANALYSIS", kAnalysis, 3,
         {{kLognormal, 1.10f, 0.10f, 1, 1.0f}, {kNormal, 1.05f, 0.10f, -1, 0.3f}, {kGumbel, 1.00f, 0.25f, -1, 0.7f}},
         0x1.0fad04p-1,
         7,
         {
             {0x1p+0, 0x1.333334p-2, 0x1.666666p-1},
             {0x1.19999ap+0, 0x1.0cccccp+0, 0x1p+0},
             {0x1.99999ap-4, 0x1.99999ap-4, 0x1p-2},
             {0x1.19999ap+0, 0x1.428f5cp-2, 0x1.666666p-1},
             {0x1.720326p-4, 0x1.428f5cp-2, 0x1.3e1342p-1},
             {0x1.9894dep-4, 0x1.020c4ap-5, 0x1.d50bfap+2},
             {0x1.181bdcp+0, 0x1.428f5cp-2, 0x1.54493ap-1},
             {0x1.b3b27p-4, 0x1.020c4ap-5, 0x1.7b4c58p-3},
             {-0x1.f88a46p-2, 0x1.2ad244p-3, 0x1.b73adep-1},
             {0x1.10fd4ep+0, 0x1.450eacp-2, 0x1.7f7344p-1},
             {0x1.966692p-2, 0x1.0fcc5cp-1, 0x1.59dd72p-1},
             {0x1.cfee3p+1, 0x1.940fd8p+3, 0x1.f12b72p+0},
             {0x1.181bdcp+0, 0x1.428f5cp-2, 0x1.54493ap-1},
             {0x1.b3b274p-4, 0x1.020c4ap-5, 0x1.7b4c54p-3}
         }},
        {"the example set, DESIGN with target 3.5", kDesign, 3.5f,
         {{kLognormal, 1.10f, 0.10f, 1, 1.0f}, {kNormal, 1.05f, 0.10f, -1, 0.3f}, {kGumbel, 1.00f, 0.25f, -1, 0.7f}},
         0x1.bfff8ep+1,
         7,
         {
             {0x1.048b24p+1, 0x1.333334p-2, 0x1.666666p-1},
             {0x1.19999ap+0, 0x1.0cccccp+0, 0x1p+0},
             {0x1.99999ap-4, 0x1.99999ap-4, 0x1p-2},
             {0x1.1e990ep+1, 0x1.428f5cp-2, 0x1.666666p-1},
             {0x1.9a2674p-1, 0x1.428f5cp-2, 0x1.3e1342p-1},
             {0x1.9894dep-4, 0x1.020c4ap-5, 0x1.d50bfap+2},
             {0x1.1aea28p+1, 0x1.428f5cp-2, 0x1.5c8becp-4},
             {0x1.8f0cc4p-3, 0x1.020c4ap-5, 0x1.e98636p-2},
             {-0x1.81c854p-2, 0x1.f2efeep-5, 0x1.d93fb8p-1},
             {0x1.f40e7cp+0, 0x1.496f9ap-2, 0x1.a1b29cp+0},
             {0x1.7f9bp-4, 0x1.2b36bcp-1, 0x1.ffb04ep-1},
             {0x1.b779a6p-1, 0x1.8c2baap+3, 0x1.23f14p-8},
             {0x1.1aea2ap+1, 0x1.428f5cp-2, 0x1.5c8972p-4},
             {0x1.8f0cfp-3, 0x1.020c4ap-5, 0x1.e9866cp-2}
         }},
        {"GAMMMA 0.25 resistance with FRECHE and WEIBUL loads", kAnalysis, 3,
         {{kGamma, 1.0f, 0.25f, 1, 2.0f}, {kFrechet, 1.0f, 0.2f, -1, 0.4f}, {kWeibull, 1.0f, 0.3f, -1, 0.5f}},
         0x1.398db4p+1,
         10,
         {
             {0x1p+1, 0x1.99999ap-2, 0x1p-1},
             {0x1p+0, 0x1p+0, 0x1p+0},
             {0x1p-2, 0x1.99999ap-3, 0x1.333334p-2},
             {0x1p+1, 0x1.99999ap-2, 0x1p-1},
             {0x1p+3, 0x1.74067cp-2, 0x1.1b9cf8p-1},
             {0x1p+4, 0x1.d0d55p+2, 0x1.db5cd8p+1},
             {0x1.c7eff4p+0, 0x1.8137dp-2, 0x1.038f62p-1},
             {0x1.4e2368p-2, 0x1.4c18a2p-4, 0x1.2ad98p-3},
             {-0x1.c7d08cp-1, 0x1.c50768p-3, 0x1.97acf2p-2},
             {0x1.11c36cp+0, 0x1.ae34dep-2, 0x1.4c6c66p-1},
             {0x1.de5baep-7, 0x1.697efcp-1, 0x1.abaa18p-1},
             {0x1.d06758p-4, 0x1.0fe8e4p+2, 0x1.b30196p+0},
             {0x1.c7eff8p+0, 0x1.8137cap-2, 0x1.038f62p-1},
             {0x1.4e236ep-2, 0x1.4c18dep-4, 0x1.2ad98p-3}
         }},
    };
    for (const auto& set : sets) {
        // A fresh case for each set keeps results of the previous one from carrying over.
        CaseData data;
        fillCase(data, set.mode, set.variables, set.targetBeta);
        fitAllDistributions(data);
        solveReliability(data);
        EXPECT_EQ(data.beta, set.beta) << set.what;
        EXPECT_EQ(data.solverMessage, "") << set.what;
        // runTrial restarts this count, so for DESIGN it covers the last trial, not the whole
        // search.
        EXPECT_EQ(data.trialIterations, set.trialIterations) << set.what;
        float solved[kRows][3];
        for (int i = 1; i <= 3; ++i) {
            // CaseData's vectors are read from index 1, while the tables start at 0, hence the i -
            // 1 when storing.
            const std::vector<Single>* rows[] = {&data.nominal, &data.modelBias, &data.modelCov, &data.meanValue,
                                                 &data.scaleU,  &data.shapeK,    &data.muStar,   &data.sigStar,
                                                 &data.alpha,   &data.xStar};
            for (int r = 0; r < 10; ++r) solved[r][i - 1] = (*rows[r])[i];
        }
        // The report's calls, variable by variable.
        for (int i = 1; i <= 3; ++i) {
            // equivalentNormal works on the variable chosen by varIndex, so this must be set
            // before the call.
            data.varIndex = i;
            equivalentNormal(data);
            // cdfValue and pdfValue hold one variable's result at a time and must be saved before
            // the next call.
            solved[10][i - 1] = data.cdfValue;
            solved[11][i - 1] = data.pdfValue;
        }
        // These can differ from rows 6 and 7 in the last bits: sigStar(1) of the first set goes
        // from 0x1.b3b27p-4 to 0x1.b3b274p-4.
        for (int i = 1; i <= 3; ++i) {
            solved[12][i - 1] = data.muStar[i];
            solved[13][i - 1] = data.sigStar[i];
        }
        // Mismatches don't stop the loop, so one run lists them all, with variables numbered from
        // 1: r = 4, i = 2 is reported as scaleU(3).
        for (int r = 0; r < kRows; ++r)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(solved[r][i], set.rows[r][i]) << set.what << ": " << kRowNames[r] << "(" << i + 1 << ")";
    }
}

}  // namespace
