#pragma once
// What a solved set leaves in the case record for the sets after it. The
// record is refilled per case and per set but never cleared, so a set reads
// whatever its own reading and solving do not overwrite as the sets before
// left it. The analysis pass solves each set on a copy of the reader's
// record, which no solve ever writes into; what a solve or a set's lines
// write is therefore carried from the last solved set to the sets that read
// it.
//
// Written by a set's solve (fitAllDistributions, solveReliability) and its
// lines (the results writer), never by the reader: the rows modelBias,
// modelCov, meanValue, scaleU, shapeK, muStar, sigStar, alpha, xStar,
// xStarPrev, cdfAtCheck and pdfAtCheck, and varIndex, beta, betaPrev,
// cdfValue, pdfValue, solverMessage, updateRejected and the iteration
// counts. Written by both: nominal(1), which the reader takes from the set's
// values or derives for type code 7, and which in DESIGN mode the search and
// then the set's lines replace by the design value. The echo pass writes
// only what the reader writes, into the reader's own record.
//
// Who reads these before overwriting them:
// - a set of one or more variables: nothing. Its fit writes rows 1 ..
//   varCount before the solve reads them, and neither the solve nor its lines
//   read a slot above varCount, so a case with fewer variables than the case
//   before reads none of that case's slots;
// - a set of no variables (varCount 0 or less): nominal(1), for phiC and the
//   ratio line, unless type code 7 derived it for this very set; in DESIGN
//   mode also meanValue(1) and modelBias(1), whose quotient its lines make
//   its Xn(1). Its solve writes beta and xStar(1) (not-a-number) itself;
// - the reader, a case header, a title or a case end: none of them, so the
//   reader's record needs nothing carried back. The type code 7 derivation
//   reads only what the reader wrote: partialFactor(1) and the set's own
//   nominal(2 ..).
// A set of no variables is so solved from the last solved set's values of
// all of these, which makes its record that of the sequential run field for
// field.
#include "caseinput/casedata.h"

// Whether a set's solve and lines read what the set before it left.
bool leansOnLastSet(const CaseData& set);

// The carried values of the last solved set, kept in file order.
class LastSolvedSet {
public:
    // From the reader's record before the first set is solved: what the
    // echo pass left, and the engine's rows as no solve has written them.
    explicit LastSolvedSet(const CaseData& before) { keep(before); }

    void keep(const CaseData& solved);    // after each set, in file order
    void carryInto(CaseData& set) const;  // before a set that leans on it is solved

private:
    CaseData kept_;  // only the carried values have a meaning
};
