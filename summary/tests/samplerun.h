#pragma once
// A small run for the page tests, built set by set as the program would feed
// it: an ANALYSIS case with a message set, a set that differs from its exact
// value and two sets whose BETA is not finite; a DESIGN case with the same
// marks; an ANALYSIS case of one variable and one set. The first title holds
// markup, quotes and bytes that are not UTF-8.
#include <cmath>
#include <limits>

#include "summary/summaryaccumulator.h"

struct SampleSet {
    float value;  // BETA (ANALYSIS) or Xn(1) (DESIGN)
    float phic;
    const char* message;
    double exact;  // differs from the report where finite
};

inline const std::string kMarkupTitle = "Beam <b>B1</b> & \"D\" 'L' Tr\xE4ger";

inline const SampleSet kAnalysisSets[] = {
    {3.2f, 0.81f, "", NAN},
    {3.6f, 0.80f, "", NAN},
    {4.1f, 0.79f, "BETA did not converge", NAN},
    {NAN, 0.0f, "", NAN},
    {std::numeric_limits<float>::infinity(), 0.0f, "", NAN},
    {2.9f, 0.84f, "", 2.5},
};

inline const SampleSet kDesignSets[] = {
    {1.2f, 0.80f, "", NAN},
    {1.3f, 0.82f, "Xn(1) did not converge", NAN},
    {1.25f, 0.79f, "", NAN},
    {1.4f, 0.85f, "", 1.45},
};

inline SummaryCase sampleCase(const std::string& title, SummaryMode mode, float target, int variables) {
    SummaryCase header{title, mode, target, {}};
    const SummaryVariable all[] = {{"Resistance", "LOGNOR", 1.1f, 0.1f, 0.9f},
                                   {"Dead", "NORMAL", 1.05f, 0.1f, 1.2f},
                                   {"live <x>", "GUMBEL", 1.0f, 0.25f, 1.6f}};
    header.variables.assign(all, all + variables);
    return header;
}

// Adds the sets, numbered from 1 in the case and on from `position` in the file.
template <std::size_t N>
void addSampleSets(SummaryAccumulator& run, SummaryMode mode, const SampleSet (&sets)[N], long long& position) {
    for (std::size_t i = 0; i < N; ++i) {
        SummarySet set;
        set.setNumber = static_cast<long long>(i + 1);
        set.position = position++;
        (mode == SummaryMode::analysis ? set.beta : set.xn1) = sets[i].value;
        if (mode == SummaryMode::design) set.beta = 3.0f;
        set.phic = sets[i].phic;
        set.factor1 = 0.9f;
        set.ratio = 0.3f + 0.1f * static_cast<float>(i);
        set.message = sets[i].message;
        set.converged = set.message.empty();
        const bool differs = std::isfinite(sets[i].exact);
        (mode == SummaryMode::analysis ? set.exactBeta : set.exactXn1) = differs ? sets[i].exact : NAN;
        set.agreement = differs ? Agreement::differs : Agreement::agrees;
        run.addSet(set);
    }
}

inline SummaryAccumulator sampleRun(bool byRatio = false) {
    SummaryAccumulator run(byRatio);
    long long position = 1;
    run.beginCase(sampleCase(kMarkupTitle, SummaryMode::analysis, 3.5f, 3));
    addSampleSets(run, SummaryMode::analysis, kAnalysisSets, position);
    run.beginCase(sampleCase("Column C2 - design", SummaryMode::design, 3.0f, 2));
    addSampleSets(run, SummaryMode::design, kDesignSets, position);
    run.beginCase(sampleCase("Tie T3 - one variable", SummaryMode::analysis, 3.0f, 1));
    const SampleSet single[] = {{2.0f, 0.0f, "", NAN}};
    addSampleSets(run, SummaryMode::analysis, single, position);
    return run;
}
