/*
 * Turns the bytes of a study's TOML into a StudyFile in one pass, in which references by name
 * become indices, except that terms keep their factor names. readStudyFile parses the text, hands
 * the root table to Reader and turns a parse error or a Refusal thrown on the way into one line of
 * text. Reader wraps a table in a Fields, which records the keys asked for, so that finish() can
 * refuse the others. Sections are read in the order of their dependence: factors, resistances,
 * actions, equations, situations. Because indices are stored, the vectors may only grow at their
 * ends.
 */
#include "study/studyreader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include <toml++/toml.h>

#include "study/modelfit.h"
#include "study/terms.h"
#include "runtime/startup.h"

namespace study {

namespace {

// The one refusal of a reading, thrown from where it is found to the top.
struct Refusal {
    // The complete message with file, line and key; readStudyFile returns it unchanged.
    Text why;
};

std::int64_t lineOf(const toml::node& node) { return static_cast<std::int64_t>(node.source().begin.line); }

// A table being read: its keys taken one by one, and every key not taken
// refused at the end.
class Fields {
public:
    // The table and the file name are held by reference and must outlive this object. The path is
    // empty for the root table, so keyPath gives plain "study" there and "factors.g.value" inside
    // [factors.g].
    Fields(const toml::table& table, Text path, const Text& fileName)
        : table_(table), path_(std::move(path)), fileName_(fileName) {}

    const Text& path() const { return path_; }
    Text keyPath(std::string_view key) const { return path_.empty() ? Text(key) : path_ + "." + Text(key); }

    // Throws, so callers write no return after it: need() dereferences its node right after the
    // null test because a refusal never comes back. The first mistake met ends the reading.
    [[noreturn]] void refuse(std::int64_t line, const Text& key, const Text& why) const {
        throw Refusal{quoted(fileName_) + " line " + std::to_string(line) + ": " + key + ": " + why};
    }
    [[noreturn]] void refuseAt(const toml::node& node, std::string_view key, const Text& why) const {
        refuse(lineOf(node), keyPath(key), why);
    }

    const toml::node* find(std::string_view key) {
        // Marked even when the key is absent, since asking is what makes a key known to finish().
        // A key that a branch never asks for stays unknown: a permanent action with a "leading"
        // table is refused this way.
        taken_.insert(Text(key));
        return table_.get(key);
    }
    const toml::node& need(std::string_view key) {
        const toml::node* node = find(key);
        // A missing key has no line of its own, so the message points at the table that should
        // hold it.
        if (!node) refuse(lineOf(table_), keyPath(key), "missing");
        return *node;
    }
    double number(const toml::node& node, std::string_view key) const {
        const std::optional<double> value = node.value<double>();
        // value<double>() also converts integers, so 2 reads as 2.0, and is_number() keeps out the
        // other types. TOML allows inf and nan, hence isfinite; the range checks of the callers
        // then deal with finite numbers only.
        if (!node.is_number() || !value || !std::isfinite(*value)) refuseAt(node, key, "not a finite number");
        return *value;
    }
    double number(std::string_view key) { return number(need(key), key); }
    Text text(const toml::node& node, std::string_view key) const {
        if (!node.is_string()) refuseAt(node, key, "not a text");
        return Text(*node.value<std::string_view>());
    }
    Text text(std::string_view key) { return text(need(key), key); }
    const toml::table& table(std::string_view key) {
        const toml::node& node = need(key);
        if (!node.is_table()) refuseAt(node, key, "not a table");
        return *node.as_table();
    }
    std::int64_t line() const { return lineOf(table_); }

    // Every key of the table not taken is refused.
    void finish() const {
        // Must run after the last find() on this table, or a key still to be read would be
        // refused.
        for (auto&& [key, node] : table_)
            if (!taken_.count(Text(key.str())))
                refuse(static_cast<std::int64_t>(key.source().begin.line), keyPath(key.str()), "unknown key");
    }

private:
    const toml::table& table_;
    Text path_;
    const Text& fileName_;
    std::set<Text> taken_;
};

// The texts of an array.
std::vector<std::pair<Text, std::int64_t>> textsOf(Fields& fields, std::string_view key) {
    const toml::node& node = fields.need(key);
    if (!node.is_array()) fields.refuseAt(node, key, "not a list of texts");
    std::vector<std::pair<Text, std::int64_t>> texts;
    // Each text is paired with its own line, so that a mistake in an array spread over several
    // lines is reported at the item and not at the key.
    for (const toml::node& item : *node.as_array()) texts.emplace_back(fields.text(item, key), lineOf(item));
    return texts;
}

// Lower limit of factor values and bounds in the file and of bias and C.O.V.; at three decimals
// 0.0005 shows as 0.001, anything smaller as 0.000.
constexpr double kLeast = 0.0005;  // the smallest value three decimals still show

// Appends to the StudyFile it is given as it goes. A refusal leaves that half filled, and
// readStudyFile is what clears it.
class Reader {
public:
    Reader(const Text& fileName, StudyFile& study) : fileName_(fileName), study_(study) {}

    // The order of the calls is fixed by the lookups: resistances and actions name factors, terms
    // name factors and actions, and situations name resistances, actions and equations and inherit
    // the study's target. A section read too early would find no names. The command line's
    // requests come right after the factors they change, and finish() comes last, when the
    // top-level keys have been asked for.
    void read(const toml::table& root, const std::vector<calibration::FactorRequest>& requests) {
        Fields top(root, "", fileName_);
        readStudyTable(top);
        if (const toml::node* factors = top.find("factors")) each(top, *factors, "factors", &Reader::readFactor);
        freeRequested(top, requests);
        if (const toml::node* r = top.find("resistances")) each(top, *r, "resistances", &Reader::readResistance);
        if (const toml::node* a = top.find("actions")) each(top, *a, "actions", &Reader::readAction);
        readList(top, "equations", &Reader::readEquation);
        readList(top, "situations", &Reader::readSituation);
        top.finish();
    }

private:
    using TableReader = void (Reader::*)(Fields& fields, const Text& name);
    using ItemReader = void (Reader::*)(Fields& fields);

    // Each NAME of a [key.NAME] table.
    void each(Fields& top, const toml::node& node, std::string_view key, TableReader read) {
        if (!node.is_table()) top.refuseAt(node, key, "not a table");
        // TOML's tables hold their keys sorted; the study keeps the file's order.
        std::vector<std::pair<Text, const toml::node*>> items;
        for (auto&& [name, item] : *node.as_table()) items.emplace_back(Text(name.str()), &item);
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return lineOf(*a.second) < lineOf(*b.second);
        });
        for (const auto& [name, item] : items) {
            const Text path = Text(key) + "." + name;
            if (!item->is_table()) top.refuse(lineOf(*item), path, "not a table");
            Fields fields(*item->as_table(), path, fileName_);
            (this->*read)(fields, name);
            fields.finish();
        }
    }

    // Each [[key]] table.
    void readList(Fields& top, std::string_view key, ItemReader read) {
        const toml::node* node = top.find(key);
        if (!node) top.refuse(1, Text(key), "missing");
        // Also the guarantee that as_table() below is not null for the items of the array.
        if (!node->is_array_of_tables()) top.refuseAt(*node, key, "not a list of tables ([[" + Text(key) + "]])");
        std::size_t index = 0;
        for (const toml::node& item : *node->as_array()) {
            // The index counts from 1, so the first [[situations]] table is situations[1] in
            // messages.
            Fields fields(*item.as_table(), Text(key) + "[" + std::to_string(++index) + "]", fileName_);
            (this->*read)(fields);
            fields.finish();
        }
    }

    void readStudyTable(Fields& top) {
        Fields fields(top.table("study"), "study", fileName_);
        if (const toml::node* title = fields.find("title")) study_.title = fields.text(*title, "title");
        // Required, and read before the situations, which copy it unless they give a target_beta
        // of their own.
        study_.target = readTarget(fields, fields.need("target_beta"));
        if (const toml::node* objective = fields.find("objective")) {
            const Text word = lowerCase(fields.text(*objective, "objective"));
            // The words are compared in lower case, so "ASYM" is accepted. Without the key the
            // default of StudyFile stands.
            if (word != "sym" && word != "asym") fields.refuseAt(*objective, "objective", "not sym or asym");
            study_.objective =
                word == "asym" ? calibration::ObjectiveKind::asymmetric : calibration::ObjectiveKind::symmetric;
        }
        if (const toml::node* index = fields.find("index")) {
            const Text word = lowerCase(fields.text(*index, "index"));
            if (word != "form" && word != "sorm" && word != "integral")
                fields.refuseAt(*index, "index", quoted(word) + " is not form, sorm or integral");
            // The check above leaves three words, so the last branch can only be form.
            study_.index = word == "sorm"       ? calibration::IndexKind::sorm
                           : word == "integral" ? calibration::IndexKind::integral
                                                : calibration::IndexKind::form;
        }
        fields.finish();
    }

    double readTarget(Fields& fields, const toml::node& node) {
        const double target = fields.number(node, "target_beta");
        // The failure probability belonging to an index is the normal tail beyond it: about 6e-300
        // at 37, while doubles lose precision below about 2e-308, which index 38 already passes.
        // The study's target and a situation's own go through this same test.
        if (!(target > 0 && target <= 37))
            fields.refuseAt(node, "target_beta", "must lie above 0 and at most 37 (beyond, the failure "
                                                 "probability underflows)");
        return target;
    }

    void readFactor(Fields& fields, const Text& name) {
        FactorSpec factor;
        factor.name = name;
        factor.line = fields.line();
        factor.value = fields.number("value");
        if (!(factor.value >= kLeast)) fields.refuse(factor.line, fields.keyPath("value"), "must be at least 0.0005");
        const toml::node* lower = fields.find("lower");
        const toml::node* upper = fields.find("upper");
        // True when exactly one of the two is present. With neither, the factor stays fixed at its
        // value.
        if (!lower != !upper)
            fields.refuse(factor.line, fields.path(), "a free factor needs both lower and upper");
        if (lower) {
            factor.free = true;
            factor.lower = fields.number(*lower, "lower");
            factor.upper = fields.number(*upper, "upper");
            if (!(factor.lower >= kLeast && factor.lower < factor.upper))
                fields.refuse(factor.line, fields.path(), "bounds must be 0.0005 <= lower < upper");
            // Comes after the check of the bounds, because std::clamp needs lower <= upper. A
            // start outside is moved, not refused: value 1.5 with bounds 1.6 and 2 starts at 1.6.
            factor.value = std::clamp(factor.value, factor.lower, factor.upper);
        }
        study_.factors.push_back(factor);
    }

    void freeRequested(Fields& top, const std::vector<calibration::FactorRequest>& requests) {
        for (const calibration::FactorRequest& request : requests) {
            const std::size_t k = factorIndex(request.name);
            if (k == kNone) top.refuse(1, "--calibrate " + quoted(request.name), "no factor of that name");
            FactorSpec& factor = study_.factors[k];
            // Bounds equal to both defaults count as not given. If either differs, both of the
            // request's bounds replace the file's. Without bounds of its own, a request leaves an
            // already free factor as it is and gives a fixed one the defaults.
            const bool bounded = request.lower != calibration::kDefaultLower ||
                                 request.upper != calibration::kDefaultUpper;
            if (bounded || !factor.free) {
                factor.lower = request.lower;
                factor.upper = request.upper;
            }
            factor.free = true;
            // Repeated here because the bounds may just have changed: a value of 1.5 under a
            // request for 1.6 to 1.9 becomes 1.6.
            factor.value = std::clamp(factor.value, factor.lower, factor.upper);
        }
    }

    // Marks "not found" for factors, resistances and slots; it is the largest std::size_t, which
    // no index into these vectors reaches.
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t factorIndex(const Text& name) const {
        for (std::size_t k = 0; k < study_.factors.size(); ++k)
            if (study_.factors[k].name == name) return k;
        return kNone;
    }

    // Takes dist, bias and cov from the table it is given. For a resistance or a permanent action
    // that is the item's own table, where other keys stand beside them, so the caller is the one
    // to call finish().
    ModelSpec readModel(Fields& fields) {
        ModelSpec model;
        model.line = fields.line();
        const toml::node& dist = fields.need("dist");
        model.word = canonicalWord(fields.text(dist, "dist"));
        if (model.word.empty())
            fields.refuseAt(dist, "dist", "not a distribution (NORMAL, LOGNOR, GAMMA, GUMBEL, FRECHET, WEIBULL)");
        const double bias = fields.number("bias");
        const double cov = fields.number("cov");
        if (!(bias >= kLeast)) fields.refuse(model.line, fields.keyPath("bias"), "must be at least 0.0005");
        if (!(cov >= kLeast && cov <= 1))
            fields.refuse(model.line, fields.keyPath("cov"), "must lie within 0.0005 .. 1");
        // Comes after the range checks, so the fit is only tried with a bias and a C.O.V. inside
        // their limits. A pair can pass those and still have no shape in the chosen distribution.
        if (!modelFit(model.word, bias, cov, model.fit))
            fields.refuse(model.line, fields.keyPath("cov"), "no shape of " + model.word + " has that C.O.V.");
        return model;
    }

    ModelSpec readModelTable(Fields& fields, std::string_view key) {
        // A nested table has its own record of taken keys, since finish() of the outer one sees
        // only the key that holds it. Without inner.finish() a misspelt key in here would pass
        // unnoticed.
        Fields inner(fields.table(key), fields.keyPath(key), fileName_);
        ModelSpec model = readModel(inner);
        inner.finish();
        return model;
    }

    std::size_t namedFactor(Fields& fields, const toml::node& node, std::string_view key) {
        const Text name = fields.text(node, key);
        const std::size_t k = factorIndex(name);
        if (k == kNone) fields.refuseAt(node, key, "no factor " + quoted(name));
        // The index is kept instead of the name, so study_.factors must not be reordered or
        // shortened afterwards.
        return k;
    }

    void readResistance(Fields& fields, const Text& name) {
        ResistanceSpec resistance;
        resistance.name = name;
        resistance.line = fields.line();
        resistance.model = readModel(fields);
        resistance.divisor = namedFactor(fields, fields.need("divisor"), "divisor");
        study_.resistances.push_back(resistance);
    }

    void readAction(Fields& fields, const Text& name) {
        ActionSpec action;
        action.name = name;
        action.line = fields.line();
        // parseTerm tests for lead and acc by name, cuts a term at each * and refuses blanks
        // within a name, so an action named in such a way could not be referred to in a term.
        if (name == "lead" || name == "acc" || name.find_first_of("* \t") != Text::npos)
            fields.refuse(action.line, fields.path(), "lead and acc stand for a combination's actions, and an "
                                                      "action's name holds no blank or *");
        const toml::node& kind = fields.need("kind");
        const Text word = fields.text(kind, "kind");
        if (word == "permanent") {
            action.permanent = readModel(fields);
        } else if (word == "variable") {
            action.variable = true;
            // A variable action needs both models, because it leads in some combinations and
            // accompanies in others.
            action.leading = readModelTable(fields, "leading");
            action.accompanying = readModelTable(fields, "accompanying");
            if (const toml::node* factors = fields.find("factors")) readBindings(fields, *factors, action);
        } else {
            fields.refuseAt(kind, "kind", "not permanent or variable");
        }
        study_.actions.push_back(action);
    }

    void readBindings(Fields& fields, const toml::node& node, ActionSpec& action) {
        if (!node.is_table()) fields.refuseAt(node, "factors", "not a table of factor names");
        // Every key is accepted as a name that terms may use, and its value must name an existing
        // factor. With psi = "psi_w" under wind, a term with psi resolves to psi_w when it stands
        // for wind; another action may bind psi to a different factor.
        for (auto&& [name, factor] : *node.as_table())
            action.bindings.push_back({Text(name.str()), namedFactor(fields, factor, "factors." + Text(name.str()))});
    }

    void readEquation(Fields& fields) {
        EquationSpec equation;
        equation.line = fields.line();
        equation.name = fields.text("name");
        for (const EquationSpec& earlier : study_.equations)
            if (earlier.name == equation.name)
                fields.refuse(equation.line, fields.keyPath("name"), quoted(equation.name) + " is given twice");
        for (const auto& [text, line] : textsOf(fields, "terms")) {
            Term term;
            const Text why = parseTerm(text, study_, term);
            if (!why.empty()) fields.refuse(line, fields.keyPath("terms"), quoted(text) + ": " + why);
            // Set after parseTerm, which resets the whole term at its start.
            term.line = line;
            equation.terms.push_back(term);
        }
        if (equation.terms.empty()) fields.refuse(equation.line, fields.keyPath("terms"), "no term");
        study_.equations.push_back(equation);
    }

    // Looks among the actions or among the equations, as the flag says, and returns the index. The
    // caller passes the line of the single list item, so the message points there.
    std::size_t namedIn(Fields& fields, const Text& name, std::int64_t line, const Text& key, bool action) {
        if (action)
            for (std::size_t a = 0; a < study_.actions.size(); ++a)
                if (study_.actions[a].name == name) return a;
        if (!action)
            for (std::size_t e = 0; e < study_.equations.size(); ++e)
                if (study_.equations[e].name == name) return e;
        fields.refuse(line, key, "no " + Text(action ? "action " : "equation ") + quoted(name));
    }

    void readSituation(Fields& fields) {
        SituationSpec situation;
        situation.line = fields.line();
        situation.name = fields.text("name");
        for (const SituationSpec& earlier : study_.situations)
            if (earlier.name == situation.name)
                fields.refuse(situation.line, fields.keyPath("name"), quoted(situation.name) + " is given twice");
        const toml::node& resistance = fields.need("resistance");
        const Text resistanceName = fields.text(resistance, "resistance");
        // Preset to the marker, so that a name matching no resistance shows after the loop.
        situation.resistance = kNone;
        for (std::size_t r = 0; r < study_.resistances.size(); ++r)
            if (study_.resistances[r].name == resistanceName) situation.resistance = r;
        if (situation.resistance == kNone)
            fields.refuseAt(resistance, "resistance", "no resistance " + quoted(resistanceName));
        for (const auto& [name, line] : textsOf(fields, "actions")) {
            const std::size_t a = namedIn(fields, name, line, fields.keyPath("actions"), true);
            // Shares are kept per slot and found by action name, so an action may fill only one
            // slot of a situation.
            if (std::count(situation.actions.begin(), situation.actions.end(), a))
                fields.refuse(line, fields.keyPath("actions"), quoted(name) + " is given twice");
            situation.actions.push_back(a);
        }
        if (situation.actions.empty() || situation.actions.size() > kMaxActions)
            fields.refuse(situation.line, fields.keyPath("actions"),
                          "must name 1 to " + std::to_string(kMaxActions) + " actions");
        // Without the key the situation takes all equations. A list that is given is taken as it
        // stands, even when empty.
        if (fields.find("equations")) {
            for (const auto& [name, line] : textsOf(fields, "equations"))
                situation.equations.push_back(namedIn(fields, name, line, fields.keyPath("equations"), false));
        } else {
            for (std::size_t e = 0; e < study_.equations.size(); ++e) situation.equations.push_back(e);
        }
        // Needs the actions already in place, since the allowed chi depend on their kinds. The
        // shares need the actions too, and the weights need the number of chi values.
        readChi(fields, situation);
        readShares(fields, situation);
        readWeights(fields, situation);
        situation.target = study_.target;
        if (const toml::node* target = fields.find("target_beta")) situation.target = readTarget(fields, *target);
        study_.situations.push_back(situation);
    }

    void readChi(Fields& fields, SituationSpec& situation) {
        const toml::node& node = fields.need("chi");
        if (node.is_array()) {
            for (const toml::node& item : *node.as_array()) situation.chi.push_back(fields.number(item, "chi"));
        } else if (node.is_table()) {
            Fields range(*node.as_table(), fields.keyPath("chi"), fileName_);
            const double from = range.number("from");
            const double to = range.number("to");
            const double step = range.number("step");
            range.finish();
            // Tested before the loop below, which would not end with a step of 0 and could fill
            // memory with a tiny one.
            if (!(step > 0) || !(to >= from) || (to - from) / step > 1e6)
                fields.refuseAt(node, "chi", "needs from <= to and a step above 0 (at most 1e6 values)");
            // Each value is computed from k rather than by adding up steps, so rounding does not
            // pile up. The margin of 1e-9 steps keeps the end value: from 0 to 0.3 by 0.1, 3 * 0.1
            // comes out just above 0.3 and would be dropped, leaving three values instead of four.
            for (std::int64_t k = 0; from + static_cast<double>(k) * step <= to + 1e-9 * step; ++k)
                situation.chi.push_back(from + static_cast<double>(k) * step);
        } else {
            fields.refuseAt(node, "chi", "not a list or a table {from, to, step}");
        }
        if (situation.chi.empty()) fields.refuseAt(node, "chi", "no value");
        for (const double chi : situation.chi)
            if (!(chi >= 0 && chi <= 1)) fields.refuseAt(node, "chi", std::to_string(chi) + " is outside 0..1");
        bool anyVariable = false, anyPermanent = false;
        // The conditional picks which of the two flags is set.
        for (const std::size_t a : situation.actions) (study_.actions[a].variable ? anyVariable : anyPermanent) = true;
        for (const double chi : situation.chi) {
            // Chi is the variable part of the load and 1 - chi the permanent part, so a part above
            // 0 needs an action to carry it. With variable actions only, chi = 1 is the one value
            // allowed; with permanent ones only, chi = 0.
            if (chi > 0 && !anyVariable) fields.refuseAt(node, "chi", "above 0 in a situation without a variable action");
            if (chi < 1 && !anyPermanent)
                fields.refuseAt(node, "chi", "below 1 in a situation without a permanent action");
        }
    }

    // The shares of one kind of action, from a list in the situation's order
    // or a table by name; each default equal; each positive, summing to 1.
    void readShareKind(Fields& fields, std::string_view key, bool variable, SituationSpec& situation) {
        // The positions in situation.actions that hold this kind; shares are stored by these
        // positions, not by the action's index in the study.
        std::vector<std::size_t> slots;
        for (std::size_t s = 0; s < situation.actions.size(); ++s)
            if (study_.actions[situation.actions[s]].variable == variable) slots.push_back(s);
        // Two variable actions get 0.5 each. With no action of the kind the loop does not run, so
        // nothing is divided by 0.
        for (const std::size_t s : slots) situation.shares[s] = 1.0 / static_cast<double>(slots.size());
        const toml::node* node = fields.find(key);
        if (!node) return;
        if (node->is_array()) {
            const toml::array& list = *node->as_array();
            if (list.size() != slots.size())
                fields.refuseAt(*node, key, "needs " + std::to_string(slots.size()) + " values, one per " +
                                                (variable ? "variable" : "permanent") + " action");
            for (std::size_t i = 0; i < slots.size(); ++i) situation.shares[slots[i]] = fields.number(*list.get(i), key);
        } else if (node->is_table()) {
            // Clears the equal defaults, so an action the table leaves out keeps -1 and is refused
            // below instead of silently keeping its default.
            for (const std::size_t s : slots) situation.shares[s] = -1;
            for (auto&& [name, value] : *node->as_table()) {
                const Text keyName = Text(key) + "." + Text(name.str());
                std::size_t found = kNone;
                for (const std::size_t s : slots)
                    if (study_.actions[situation.actions[s]].name == name.str()) found = s;
                if (found == kNone) fields.refuseAt(value, keyName, "no such action of this kind in the situation");
                situation.shares[found] = fields.number(value, keyName);
            }
        } else {
            fields.refuseAt(*node, key, "not a list or a table of numbers");
        }
        double sum = 0;
        for (const std::size_t s : slots) {
            if (!(situation.shares[s] > 0)) fields.refuseAt(*node, key, "each action needs a share above 0");
            sum += situation.shares[s];
        }
        // The margin allows for rounding only: 0.7 and 0.3 pass, three times 0.333 sums to 0.999
        // and is refused. Shares given for a kind the situation lacks sum to 0 and end here too,
        // if they are empty.
        if (std::fabs(sum - 1) > 1e-9) fields.refuseAt(*node, key, "the shares sum to " + std::to_string(sum) + ", not 1");
    }

    void readShares(Fields& fields, SituationSpec& situation) {
        // Sized once for both kinds. Each action is either variable or permanent, so the two calls
        // write separate slots and together fill all of them.
        situation.shares.assign(situation.actions.size(), 0);
        readShareKind(fields, "shares", true, situation);
        readShareKind(fields, "permanent_shares", false, situation);
    }

    void readWeights(Fields& fields, SituationSpec& situation) {
        // One weight per chi, in the same order, so this must follow readChi. Without the key each
        // point counts 1.
        situation.weights.assign(situation.chi.size(), 1.0);
        const toml::node* node = fields.find("weight");
        if (!node) return;
        if (node->is_array()) {
            const toml::array& list = *node->as_array();
            if (list.size() != situation.chi.size())
                fields.refuseAt(*node, "weight", "needs one value per chi (" + std::to_string(situation.chi.size()) + ")");
            for (std::size_t i = 0; i < list.size(); ++i) situation.weights[i] = fields.number(*list.get(i), "weight");
        } else {
            // A single number holds for every chi of the situation.
            situation.weights.assign(situation.chi.size(), fields.number(*node, "weight"));
        }
        // Zero is allowed for single points here; planStudy refuses a study with no weight above
        // 0.
        for (const double w : situation.weights)
            if (!(w >= 0)) fields.refuseAt(*node, "weight", "a weight must be 0 or more");
    }

    const Text& fileName_;
    StudyFile& study_;
};

}  // namespace

Text readStudyFile(const Text& bytes, const Text& fileName, const std::vector<calibration::FactorRequest>& requests,
                   StudyFile& study) {
    // Clears what the caller's object held, since Reader only appends to its vectors.
    study = StudyFile();
    if (bytes.size() > kMaxStudyBytes) return quoted(fileName) + ": a study file is at most 16 MB";
    try {
        // The parsed tree must live through read(), because the Fields and the node pointers in
        // Reader refer into it.
        const toml::table root = toml::parse(std::string_view(bytes), std::string_view(fileName));
        Reader(fileName, study).read(root, requests);
    } catch (const toml::parse_error& error) {
        study = StudyFile();
        return quoted(fileName) + " line " + std::to_string(error.source().begin.line) + ": " +
               Text(error.description());
    } catch (const Refusal& refusal) {
        // On failure the caller gets an empty study, never the part read before the mistake.
        study = StudyFile();
        return refusal.why;
    }
    if (study.title.empty()) study.title = fileName;
    return Text();
}

}  // namespace study
