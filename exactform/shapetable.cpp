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
constexpr double kTabulatedReach = 12;
// The shapes the program keeps tables of; past that many a table is made
// for the call alone.
constexpr std::size_t kKeptShapes = 4096;

struct ShapeTable {
    std::vector<Mapped> side[2];  // u >= 0, u <= 0: the usable nodes out to kTabulatedReach
    bool ended[2] = {false, false};  // whether the transform gave no usable value at the next node
    // The nodes from u = 0 over which |u| / x'(u) rises strictly.
    std::size_t rising[2] = {0, 0};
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
        std::vector<Mapped>& nodes = table->side[s];
        for (std::size_t j = 0; j < count; ++j) {
            const Mapped m = unitNode(unit, s == 0 ? 1 : -1, step, j);
            if (!usable(m)) {
                table->ended[s] = true;
                break;
            }
            nodes.push_back(m);
        }
        std::size_t& rising = table->rising[s];
        double last = -1;
        for (; rising < nodes.size(); ++rising) {
            const double a = static_cast<double>(rising) * step / nodes[rising].slope;
            if (!(a > last)) break;
            last = a;
        }
    }
    return table;
}

// A shape's place in the program's tables: made once, by the first call
// that needs it, while the others that need it wait.
struct TableEntry {
    std::once_flag made;
    std::shared_ptr<const ShapeTable> table;
};

// The entry of a shape; entries are never removed or changed once made, so a
// reader needs the lock only to find one. Past kKeptShapes, an entry of the
// call's own.
std::shared_ptr<TableEntry> entryOf(const ShapeKey& key) {
    static std::shared_mutex mutex;
    static std::unordered_map<ShapeKey, std::shared_ptr<TableEntry>, ShapeKeyHash> entries;
    {
        const std::shared_lock<std::shared_mutex> lock(mutex);
        const auto found = entries.find(key);
        if (found != entries.end()) return found->second;
    }
    const std::unique_lock<std::shared_mutex> lock(mutex);
    if (entries.size() >= kKeptShapes && entries.find(key) == entries.end()) return std::make_shared<TableEntry>();
    std::shared_ptr<TableEntry>& entry = entries[key];
    if (!entry) entry = std::make_shared<TableEntry>();
    return entry;
}

std::shared_ptr<const ShapeTable> tableOf(const Model& unit, double step) {
    const std::shared_ptr<TableEntry> entry = entryOf({unit.family, unit.k, step});
    std::call_once(entry->made, [&] { entry->table = makeTable(unit, step); });
    return entry->table;
}

}  // namespace

std::vector<Mapped> tabulatedHalfLine(const Model& model, double side, double step, std::size_t count) {
    const UnitScaling scaling = unitScalingOf(model);
    const std::shared_ptr<const ShapeTable> table = tableOf(scaling.unit, step);
    const int s = side > 0 ? 0 : 1;
    const std::vector<Mapped>& unit = table->side[s];
    std::vector<Mapped> nodes;
    nodes.reserve(count);
    for (std::size_t j = 0; j < count; ++j) {
        if (j >= unit.size() && table->ended[s]) break;
        const Mapped m = j < unit.size() ? unit[j] : unitNode(scaling.unit, side, step, j);
        if (!usable(m)) break;
        const Mapped scaled{scaling.shift + scaling.scale * m.x, scaling.scale * m.slope, scaling.scale * m.curvature};
        if (!usable(scaled)) break;
        nodes.push_back(scaled);
    }
    return nodes;
}

bool risesThroughout(const Model& model, double side, double step, std::size_t count) {
    const ShapeTable& table = *tableOf(unitScalingOf(model).unit, step);
    const int s = side > 0 ? 0 : 1;
    if (count > table.side[s].size() && !table.ended[s]) return false;
    return table.rising[s] >= std::min(count, table.side[s].size());
}

}  // namespace exactform
