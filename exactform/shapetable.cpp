#include "exactform/shapetable.h"

#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace exactform {

namespace {

// The shapes the program keeps tables of; past that many a table is made
// for the call alone.
constexpr std::size_t kKeptShapes = 1024;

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

// A shape's table: the nodes of each side from u = 0 out to the farthest
// any call has needed, made by the calls under the table's own lock. Nodes
// are only ever added, each from the shape and its index alone.
struct ShapeTable {
    std::shared_mutex mutex;
    std::vector<Mapped> side[2];     // u >= 0, u <= 0
    bool ended[2] = {false, false};  // the transform gave no usable value at the next node
    // The nodes from u = 0 over which |u| / x'(u) rises strictly.
    std::size_t rising[2] = {0, 0};
    double lastA[2] = {-1, -1};  // |u| / x'(u) at the last of those
};

bool hasNodes(const ShapeTable& table, int s, std::size_t count) {
    return table.side[s].size() >= count || table.ended[s];
}

// Adds the unit model's nodes of side s out to count, under the table's lock.
void extend(ShapeTable& table, const Model& unit, double step, int s, std::size_t count) {
    std::vector<Mapped>& nodes = table.side[s];
    while (nodes.size() < count && !table.ended[s]) {
        const std::size_t j = nodes.size();
        const Mapped m = fromStandardNormal(unit, (s == 0 ? 1 : -1) * static_cast<double>(j) * step);
        if (!usable(m)) {
            table.ended[s] = true;
            break;
        }
        nodes.push_back(m);
        const double a = static_cast<double>(j) * step / m.slope;
        if (table.rising[s] == j && a > table.lastA[s]) {
            ++table.rising[s];
            table.lastA[s] = a;
        }
    }
}

// The table of a shape; tables are never removed once made. Past kKeptShapes,
// a table of the call's own.
std::shared_ptr<ShapeTable> tableOf(const Model& unit, double step) {
    static std::shared_mutex mutex;
    static std::unordered_map<ShapeKey, std::shared_ptr<ShapeTable>, ShapeKeyHash> tables;
    const ShapeKey key{unit.family, unit.k, step};
    {
        const std::shared_lock<std::shared_mutex> lock(mutex);
        const auto found = tables.find(key);
        if (found != tables.end()) return found->second;
    }
    const std::unique_lock<std::shared_mutex> lock(mutex);
    if (tables.size() >= kKeptShapes && tables.find(key) == tables.end()) return std::make_shared<ShapeTable>();
    std::shared_ptr<ShapeTable>& table = tables[key];
    if (!table) table = std::make_shared<ShapeTable>();
    return table;
}

// What a thread has seen of a shape's table: per side how many nodes it
// held, how far |u| / x'(u) rose and whether the transform had ended. Since
// nodes are only added, that answers risesThroughout for as many nodes
// without the table's lock, which every thread would take at every call.
struct SeenTable {
    std::shared_ptr<ShapeTable> table;
    std::size_t nodes[2] = {0, 0};
    std::size_t rising[2] = {0, 0};
    bool ended[2] = {false, false};

    bool knows(int s, std::size_t count) const { return nodes[s] >= count || ended[s]; }
};

SeenTable& seenOf(const Model& unit, double step) {
    thread_local std::unordered_map<ShapeKey, SeenTable, ShapeKeyHash> seen;
    const ShapeKey key{unit.family, unit.k, step};
    const auto found = seen.find(key);
    if (found != seen.end()) return found->second;
    if (seen.size() >= kKeptShapes) seen.clear();
    SeenTable& entry = seen[key];
    entry.table = tableOf(unit, step);
    return entry;
}

// Calls read(table) with the table of side s holding count nodes (or all the
// transform gives), under the table's lock, and keeps what it saw.
template <typename Read>
void withNodes(SeenTable& seen, const Model& unit, double step, int s, std::size_t count, Read read) {
    ShapeTable& table = *seen.table;
    const auto keep = [&] {
        seen.nodes[s] = table.side[s].size();
        seen.rising[s] = table.rising[s];
        seen.ended[s] = table.ended[s];
        read(static_cast<const ShapeTable&>(table));
    };
    {
        const std::shared_lock<std::shared_mutex> lock(table.mutex);
        if (hasNodes(table, s, count)) {
            keep();
            return;
        }
    }
    const std::unique_lock<std::shared_mutex> lock(table.mutex);
    extend(table, unit, step, s, count);
    keep();
}

}  // namespace

std::vector<Mapped> tabulatedHalfLine(const Model& model, double side, double step, std::size_t count) {
    const UnitScaling scaling = unitScalingOf(model);
    std::vector<Mapped> nodes;
    nodes.reserve(count);
    const int s = side > 0 ? 0 : 1;
    withNodes(seenOf(scaling.unit, step), scaling.unit, step, s, count, [&](const ShapeTable& table) {
        const std::vector<Mapped>& unit = table.side[s];
        for (std::size_t j = 0; j < unit.size() && j < count; ++j) {
            const Mapped& m = unit[j];
            const Mapped scaled{scaling.shift + scaling.scale * m.x, scaling.scale * m.slope,
                                scaling.scale * m.curvature};
            if (!usable(scaled)) break;
            nodes.push_back(scaled);
        }
    });
    return nodes;
}

bool risesThroughout(const Model& model, double side, double step, std::size_t count) {
    const int s = side > 0 ? 0 : 1;
    const Model unit = unitScalingOf(model).unit;
    SeenTable& seen = seenOf(unit, step);
    if (!seen.knows(s, count)) withNodes(seen, unit, step, s, count, [](const ShapeTable&) {});
    return seen.rising[s] >= std::min(count, seen.nodes[s]);
}

}  // namespace exactform
