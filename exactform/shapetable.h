#pragma once
// A model's transform tabulated at u = 0, +-h, +-2h, ... (h = the branch
// search's step), from a table of its family and shape that the program's
// threads share.
//
// Within a family of a given shape every transform is a shift and scaling of
// one (x = shift + scale * x1(u) with x1 the transform of the unit model:
// NORMAL and GUMBEL of location 0 and scale 1, the others of scale 1 and
// the model's shape), so the table is computed once per shape, out to the
// farthest node any call has needed, and serves every model of that shape:
// the trials of a DESIGN search and of a calibration, whose refitted
// resistance keeps its shape, and the sets of one case. A node's values
// depend on the family, the shape and the node alone, never on which thread
// made the table or when.
#include <vector>

#include "exactform/exactmodel.h"
#include "exactform/transforms.h"

namespace exactform {

// The nodes u = side * j * step, j = 0 .. count - 1, of the model (x, dx/du,
// d2x/du2), ending early at the first node the transform maps to no finite
// value or to no positive slope.
std::vector<Mapped> tabulatedHalfLine(const Model& model, double side, double step, std::size_t count);

// Whether |u| / x'(u) rises strictly over the first count nodes of the
// half-line (or over all it has, where the transform ends before). The same
// for every model of the shape: the shift and scale do not change it.
bool risesThroughout(const Model& model, double side, double step, std::size_t count);

}  // namespace exactform
