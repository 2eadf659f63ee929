#pragma once
// The probability models of a study in double precision: a distribution word
// and the model's MEAN/characteristic and C.O.V. as the fit that maps a
// characteristic value to a model (exactform::fitResistance) takes them.
#include "exactform/resistancefit.h"
#include "textlayer/textops.h"

namespace study {

// The canonical word of a distribution word (NORMAL, LOGNOR, GAMMA, GUMBEL,
// FRECHE, WEIBUL; the long forms LOGNORMAL, FRECHET and WEIBULL and any case
// accepted), or the empty text for a word that names none.
Text canonicalWord(const Text& word);

// The fit of a canonical word with the bias and C.O.V.; FRECHET and WEIBULL
// get the shape whose C.O.V. is cov. False where no shape has that C.O.V.
bool modelFit(const Text& word, double bias, double cov, exactform::ResistanceFit& fit);

}  // namespace study
