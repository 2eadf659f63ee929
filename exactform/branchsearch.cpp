#include "exactform/branchsearch.h"

#include <algorithm>
#include <cmath>

#include "exactform/shapetable.h"

namespace exactform {

namespace {

// At most this many combinations of pieces are followed (3^7 for seven
// variables of three pieces each).
constexpr std::size_t kMaxCombinations = 4096;

// One tabulated value of a variable: a = |u| / (|sign| x'(u)) = |lambda|.
struct Node {
    double a;
    double u;
    double x;
    double slope;
};

// A run of a half-line's nodes on which a is strictly monotone, read in
// order of growing a; neighbouring pieces share their end node.
class Piece {
public:
    Piece(const std::vector<Node>& nodes, std::size_t first, std::size_t last, bool rising)
        : nodes_(&nodes), first_(first), count_(last - first + 1), rising_(rising) {}

    std::size_t size() const { return count_; }
    const Node& operator[](std::size_t k) const { return (*nodes_)[rising_ ? first_ + k : first_ + count_ - 1 - k]; }
    const Node& front() const { return (*this)[0]; }
    const Node& back() const { return (*this)[count_ - 1]; }
    // Whether the piece holds u = 0 (the half-line's first node).
    bool throughOrigin() const { return first_ == 0; }
    // The largest |u| of the piece.
    double reach() const { return std::fabs((*nodes_)[first_ + count_ - 1].u); }

private:
    const std::vector<Node>* nodes_;
    std::size_t first_;
    std::size_t count_;
    bool rising_;
};

// The nodes of one half-line, u = side * j * h for j = 0, 1, ..., out to the
// first node beyond the radius or the last one the transform maps to finite
// values (nodeCount of them at most).
std::size_t nodeCount(double radius) { return static_cast<std::size_t>(std::ceil(radius / kBranchStep)) + 2; }

std::vector<Node> halfLine(const Variable& v, double side, double radius) {
    const std::vector<Mapped> mapped = tabulatedHalfLine(v.model, side, kBranchStep, nodeCount(radius));
    std::vector<Node> nodes;
    nodes.reserve(mapped.size());
    for (std::size_t j = 0; j < mapped.size(); ++j) {
        const double u = side * static_cast<double>(j) * kBranchStep;
        nodes.push_back({std::fabs(u) / (std::fabs(v.sign) * mapped[j].slope), u, mapped[j].x, mapped[j].slope});
    }
    return nodes;
}

// The half-line split where the tabulated a turns.
std::vector<Piece> piecesOf(const std::vector<Node>& nodes) {
    std::vector<Piece> pieces;
    std::size_t start = 0;
    while (start + 1 < nodes.size()) {
        const bool rising = nodes[start + 1].a > nodes[start].a;
        std::size_t end = start + 1;
        while (end + 1 < nodes.size() && (nodes[end + 1].a > nodes[end].a) == rising &&
               nodes[end + 1].a != nodes[end].a)
            ++end;
        pieces.emplace_back(nodes, start, end, rising);
        start = end;
    }
    return pieces;
}

// A piece's point at |lambda| = a, by a cursor that only moves forward as a
// grows.
class PieceCursor {
public:
    explicit PieceCursor(const Piece& piece) : piece_(piece) {}

    // u and x at a, a within the piece's range.
    void at(double a, double& u, double& x) {
        while (at_ + 2 < piece_.size() && piece_[at_ + 1].a < a) ++at_;
        const Node& p = piece_[at_];
        const Node& q = piece_[at_ + 1];
        const double w = (a - p.a) / (q.a - p.a);
        u = p.u + w * (q.u - p.u);
        // Cubic Hermite interpolation of x in u over [p.u, q.u].
        const double d = q.u - p.u;
        const double t = (u - p.u) / d;
        const double t2 = t * t;
        const double t3 = t2 * t;
        x = (2 * t3 - 3 * t2 + 1) * p.x + (t3 - 2 * t2 + t) * d * p.slope + (-2 * t3 + 3 * t2) * q.x +
            (t3 - t2) * d * q.slope;
    }

private:
    const Piece& piece_;
    std::size_t at_ = 0;
};

// The values of |lambda| at which a combination's G is evaluated: its range's
// ends and, in between, the nodes of the piece with the most nodes there.
std::vector<double> lambdaGrid(const std::vector<const Piece*>& pieces) {
    double low = 0;
    double high = INFINITY;
    for (const Piece* piece : pieces) {
        low = std::max(low, piece->front().a);
        high = std::min(high, piece->back().a);
    }
    if (!(low < high)) return {};
    const auto inside = [&](const Node& node) { return node.a > low && node.a < high; };
    const Piece* finest = pieces.front();
    std::size_t most = 0;
    for (const Piece* piece : pieces) {
        std::size_t count = 0;
        for (std::size_t k = 0; k < piece->size(); ++k) count += inside((*piece)[k]) ? 1 : 0;
        if (count > most) {
            most = count;
            finest = piece;
        }
    }
    std::vector<double> grid{low};
    for (std::size_t k = 0; k < finest->size(); ++k)
        if (inside((*finest)[k])) grid.push_back((*finest)[k].a);
    grid.push_back(high);
    return grid;
}

// The changes of sign of G along the curve of one combination of pieces.
void followCombination(const std::vector<Variable>& variables, const std::vector<const Piece*>& pieces,
                       std::vector<std::vector<double>>& starts) {
    const std::vector<double> grid = lambdaGrid(pieces);
    const std::size_t n = variables.size();
    std::vector<PieceCursor> cursors;
    for (const Piece* piece : pieces) cursors.emplace_back(*piece);
    std::vector<double> u(n);
    std::vector<double> before(n);
    double gBefore = 0;
    for (std::size_t k = 0; k < grid.size(); ++k) {
        double g = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double x = 0;
            cursors[i].at(grid[k], u[i], x);
            g += variables[i].sign * x;
        }
        if (k > 0 && (gBefore < 0) != (g < 0)) {
            const double w = gBefore / (gBefore - g);
            std::vector<double> start(n);
            for (std::size_t i = 0; i < n; ++i) start[i] = before[i] + w * (u[i] - before[i]);
            starts.push_back(std::move(start));
        }
        std::swap(u, before);
        gBefore = g;
    }
}

// Every combination of one piece per variable, variable i's taken from
// options[i], but for the one of the pieces through u = 0 where skipPrincipal.
void followEveryCombination(const std::vector<Variable>& variables,
                            const std::vector<const std::vector<Piece>*>& options, bool skipPrincipal,
                            std::vector<std::vector<double>>& starts) {
    std::size_t combinations = 1;
    for (const std::vector<Piece>* pieces : options) {
        if (pieces->empty()) return;
        combinations *= pieces->size();
        if (combinations > kMaxCombinations) return;
    }
    std::vector<std::size_t> index(options.size(), 0);
    std::vector<const Piece*> chosen(options.size());
    for (std::size_t c = skipPrincipal ? 1 : 0; c < combinations; ++c) {
        std::size_t rest = c;
        for (std::size_t i = 0; i < options.size(); ++i) {
            index[i] = rest % options[i]->size();
            rest /= options[i]->size();
            chosen[i] = &(*options[i])[index[i]];
        }
        followCombination(variables, chosen, starts);
    }
}

// Whether every coordinate of u lies on its half-line's piece through u = 0.
bool onPrincipalPieces(const std::vector<std::vector<Piece>> (&pieces)[2], const std::vector<double>& u) {
    for (std::size_t i = 0; i < u.size(); ++i) {
        const std::vector<Piece>& side = pieces[u[i] >= 0 ? 0 : 1][i];
        if (side.empty() || std::fabs(u[i]) > side.front().reach()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::vector<double>> branchStarts(const std::vector<Variable>& variables, double radius,
                                              const std::vector<double>& known) {
    std::vector<std::vector<double>> starts;
    if (!(radius > 0) || !std::isfinite(radius)) return starts;
    const std::size_t count = nodeCount(radius);
    const auto rises = [&](const Variable& v) {
        return risesThroughout(v.model, 1, kBranchStep, count) && risesThroughout(v.model, -1, kBranchStep, count);
    };
    if (std::all_of(variables.begin(), variables.end(), rises)) return starts;
    // nodes[0][i] and pieces[0][i] for u(i) >= 0, nodes[1][i] and pieces[1][i] for u(i) <= 0.
    std::vector<std::vector<Node>> nodes[2];
    std::vector<std::vector<Piece>> pieces[2];
    bool turns = false;
    for (int side = 0; side < 2; ++side) {
        for (const Variable& v : variables) nodes[side].push_back(halfLine(v, side == 0 ? 1 : -1, radius));
        for (const std::vector<Node>& line : nodes[side]) {
            pieces[side].push_back(piecesOf(line));
            turns = turns || pieces[side].back().size() > 1;
        }
    }
    if (!turns) return starts;
    const bool skipPrincipal = known.size() == variables.size() && onPrincipalPieces(pieces, known);
    for (const double lambdaSign : {1.0, -1.0}) {
        std::vector<const std::vector<Piece>*> options;
        for (std::size_t i = 0; i < variables.size(); ++i)
            options.push_back(&pieces[lambdaSign * variables[i].sign > 0 ? 0 : 1][i]);
        followEveryCombination(variables, options, skipPrincipal, starts);
    }
    return starts;
}

}  // namespace exactform
