#include "exactform/shapetable.h"

#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace exactform {

namespace {

// A shape's table covers |u| <= kTabulatedReach; nodes beyond are evaluated
// on each call.
constexpr double kTabulatedReach = 16;
// The shapes the program keeps tables of; past that many a table is made
// for the call alone.
constexpr std::size_t kKeptShapes = 4096;

struct ShapeTable {
    std::vector<Mapped> side[2];  // u >= 0, u <= 0
};

struct ShapeKey {
    Family family;
    double k;
    double step;
    bool operator==(const ShapeKey& other) const {
        return family == other.family && k == other.k && step == other.step;
    }
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& key) const {
        return std::hash<double>()(key.k) * 31 + std::hash<double>()(key.step) * 7 +
               static_cast<std::size_t>(key.family);
    }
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

bool usable(const Mapped& m) {
    return std::isfinite(m.x) && std::isfinite(m.slope) && std::isfinite(m.curvature) && m.slope > 0;
}

// Node j of the unit model on one side; not usable where the transform gives no finite value.
Mapped unitNode(const Model& unit, double side, double step, std::size_t j) {
    return fromStandardNormal(unit, side * static_cast<double>(j) * step);
}

std::shared_ptr<const ShapeTable> makeTable(const Model& unit, double step) {
    auto table = std::make_shared<ShapeTable>();
    const std::size_t count = static_cast<std::size_t>(std::ceil(kTabulatedReach / step)) + 1;
    for (int s = 0; s < 2; ++s) {
        for (std::size_t j = 0; j < count; ++j) {
            const Mapped m = unitNode(unit, s == 0 ? 1 : -1, step, j);
            table->side[s].push_back(m);
            if (!usable(m)) break;
        }
    }
    return table;
}

// The table of a shape, made by the first call that needs it; tables are
// never changed once made, so a reader needs the lock only to find one.
std::shared_ptr<const ShapeTable> tableOf(const Model& unit, double step) {
    static std::shared_mutex mutex;
    static std::unordered_map<ShapeKey, std::shared_ptr<const ShapeTable>, ShapeKeyHash> tables;
    const ShapeKey key{unit.family, unit.k, step};
    {
        const std::shared_lock<std::shared_mutex> lock(mutex);
        const auto found = tables.find(key);
        if (found != tables.end()) return found->second;
    }
    std::shared_ptr<const ShapeTable> made = makeTable(unit, step);
    const std::unique_lock<std::shared_mutex> lock(mutex);
    if (tables.size() >= kKeptShapes) return made;
    return tables.emplace(key, std::move(made)).first->second;
}

}  // namespace

std::vector<Mapped> tabulatedHalfLine(const Model& model, double side, double step, std::size_t count) {
    const UnitScaling scaling = unitScalingOf(model);
    const std::shared_ptr<const ShapeTable> table = tableOf(scaling.unit, step);
    const std::vector<Mapped>& unit = table->side[side > 0 ? 0 : 1];
    std::vector<Mapped> nodes;
    nodes.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        const Mapped m = j < unit.size() ? unit[j] : unitNode(scaling.unit, side, step, j);
        if (!usable(m)) break;
        const Mapped scaled{scaling.shift + scaling.scale * m.x, scaling.scale * m.slope, scaling.scale * m.curvature};
        if (!usable(scaled)) break;
        nodes.push_back(scaled);
    }
    return nodes;
}

}  // namespace exactform
