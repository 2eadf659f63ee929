#include "exactform/shapetable.h"

#include <cmath>

namespace exactform {

namespace {

// The tables a thread keeps; the oldest gives way to a new shape.
constexpr std::size_t kKeptShapes = 64;

struct ShapeTable {
    Family family;
    double k;
    double step;
    std::vector<Mapped> side[2];  // u >= 0, u <= 0
    bool ended[2] = {false, false};
};

struct UnitScaling {
    Model unit;
    double shift;
    double scale;
};

UnitScaling unitScalingOf(const Model& m) {
    switch (m.family) {
        case Family::normal: return {{Family::normal, 0, 1, 0}, m.u, m.k};
        case Family::lognormal: return {{Family::lognormal, 0, m.k, 1}, 0, std::exp(m.u)};
        case Family::gamma: return {{Family::gamma, 1, m.k, 1}, 0, 1 / m.u};
        case Family::gumbel: return {{Family::gumbel, 0, 1, 0}, m.u, 1 / m.k};
        default: return {{m.family, 1, m.k, 1}, 0, m.u};
    }
}

ShapeTable& tableOf(const Model& unit, double step) {
    thread_local std::vector<ShapeTable> tables;
    thread_local std::size_t next = 0;
    for (ShapeTable& table : tables)
        if (table.family == unit.family && table.k == unit.k && table.step == step) return table;
    ShapeTable fresh{unit.family, unit.k, step, {}, {false, false}};
    if (tables.size() < kKeptShapes) {
        tables.push_back(std::move(fresh));
        return tables.back();
    }
    ShapeTable& replaced = tables[next];
    next = (next + 1) % kKeptShapes;
    replaced = std::move(fresh);
    return replaced;
}

// The unit model's nodes on one side, computed out to count where they are not yet.
const std::vector<Mapped>& unitNodes(ShapeTable& table, const Model& unit, int s, std::size_t count) {
    std::vector<Mapped>& nodes = table.side[s];
    const double side = s == 0 ? 1 : -1;
    while (!table.ended[s] && nodes.size() < count) {
        const Mapped m = fromStandardNormal(unit, side * static_cast<double>(nodes.size()) * table.step);
        if (!std::isfinite(m.x) || !std::isfinite(m.slope) || !std::isfinite(m.curvature) || !(m.slope > 0)) {
            table.ended[s] = true;
            break;
        }
        nodes.push_back(m);
    }
    return nodes;
}

}  // namespace

std::vector<Mapped> tabulatedHalfLine(const Model& model, double side, double step, std::size_t count) {
    const UnitScaling scaling = unitScalingOf(model);
    ShapeTable& table = tableOf(scaling.unit, step);
    const std::vector<Mapped>& unit = unitNodes(table, scaling.unit, side > 0 ? 0 : 1, count);
    std::vector<Mapped> nodes;
    for (std::size_t j = 0; j < unit.size() && j < count; ++j) {
        const Mapped& m = unit[j];
        const Mapped scaled{scaling.shift + scaling.scale * m.x, scaling.scale * m.slope, scaling.scale * m.curvature};
        if (!std::isfinite(scaled.x) || !std::isfinite(scaled.slope) || !(scaled.slope > 0)) break;
        nodes.push_back(scaled);
    }
    return nodes;
}

}  // namespace exactform
