// casegen: writes a deterministic case file for the whole-program benchmark.
//
//   casegen [--sets TOTAL] [--sets-per-case S] [--seed K] [--kinds C]
//           [--mode analysis|design|mixed] [--most-loads L] [--keep FILE] > file
//
// Every case has a resistance and one to L (3 by default, at most 6) load
// effects drawn from
// realistic ranges of bias, C.O.V. and partial factor, with all six
// distribution words, ANALYSIS and DESIGN modes and type codes 1 and 7. The
// nominal resistance of a set is chosen so that the mean-value index of the
// set lies between 1 and 6. Lines end in CR LF.
//
// The file holds ceil(TOTAL / S) cases of S sets each (the last case takes
// the rest). Case k of a seed is the same whatever TOTAL and S, and its sets
// are the first ones of one sequence of its own, so files of one seed and
// one number of cases hold the same cases with more or fewer sets.
//
// --kinds C draws only C cases and repeats them in turn (case C + 1 has the
// variable lines of case 1, with sets of its own). Files of one seed, one C
// and one S then hold every kind of case in the same proportion whatever
// their size, so their costs per set compare like for like.
//
// --keep FILE writes only the sets whose numbers (1-based, counted over the
// whole file as it would be written without --keep) are listed in FILE;
// everything else is drawn exactly as without it, so a kept set has the same
// case, title and values as in the full file. Cases left without sets are
// dropped.
//
// All quantities are held as whole thousandths, so a value written is exactly
// the value computed with, and the output depends on the arguments alone.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum class ModeChoice { analysis, design, mixed };

struct Options {
    long long sets = 1000;
    long long setsPerCase = 100;
    long long kinds = 0;  // 0: every case drawn afresh
    std::uint64_t seed = 1;
    ModeChoice mode = ModeChoice::mixed;
    long long mostLoads = 3;
    std::string keepFile;
};

// splitmix64: a small generator that gives the same sequence everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    long long between(long long lo, long long hi) {
        return lo + static_cast<long long>(next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    int index(int count) { return static_cast<int>(between(0, count - 1)); }
    bool percent(int chance) { return index(100) < chance; }

private:
    std::uint64_t state_;
};

// Ranges in thousandths.
struct Range {
    long long lo;
    long long hi;
};

// A kind of variable with the ranges its case lines are drawn from.
struct Role {
    const char* name;
    std::vector<const char*> words;
    Range bias;
    Range cov;
    Range factor;
    Range nominal;  // loads only: the resistance follows from the index
};

const Role kResistance = {"Resistance", {"NORMAL", "LOGNOR", "GAMMA", "WEIBULL"},
                          {1000, 1200}, {50, 150}, {750, 950}, {0, 0}};

const Role kLoads[] = {
    {"Dead", {"NORMAL", "LOGNOR", "GAMMA"}, {1000, 1050}, {50, 150}, {1100, 1350}, {200, 1500}},
    {"Live", {"GUMBEL", "GAMMA", "FRECHET", "LOGNOR"}, {850, 1050}, {150, 350}, {1400, 1700}, {100, 1500}},
    {"Wind", {"GUMBEL", "FRECHET", "WEIBULL"}, {800, 1000}, {200, 400}, {1300, 1600}, {100, 1200}},
    {"Snow", {"GUMBEL", "LOGNOR", "FRECHET"}, {800, 1000}, {200, 400}, {1400, 1600}, {100, 1200}},
};
constexpr int kLoadRoles = sizeof(kLoads) / sizeof(kLoads[0]);

const Range kIndex = {1000, 6000};  // the mean-value index a set is drawn for

struct Variable {
    const Role* role;
    const char* word;
    long long bias;
    long long cov;
    long long factor;
};

struct Case {
    bool design;
    int typeCode;
    long long targetBeta;
    std::vector<Variable> vars;
};

std::string milliText(long long milli) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%03lld", milli / 1000, milli % 1000);
    return buffer;
}

long long toMilli(double value) { return std::llround(value * 1000.0); }

Variable drawVariable(Random& random, const Role& role) {
    const char* word = role.words[random.index(static_cast<int>(role.words.size()))];
    long long bias = random.between(role.bias.lo, role.bias.hi);
    long long cov = random.between(role.cov.lo, role.cov.hi);
    long long factor = random.between(role.factor.lo, role.factor.hi);
    return {&role, word, bias, cov, factor};
}

bool drawDesign(Random& random, ModeChoice mode) {
    bool coin = random.percent(50);
    if (mode == ModeChoice::mixed) return coin;
    return mode == ModeChoice::design;
}

// A case of more loads than there are load roles takes the roles again in
// turn, so its later loads bear the names of earlier ones.
Case drawCase(Random& random, ModeChoice mode, long long mostLoads) {
    Case drawn;
    drawn.design = drawDesign(random, mode);
    drawn.typeCode = random.percent(30) ? 7 : 1;
    drawn.targetBeta = random.between(kIndex.lo, kIndex.hi) / 10 * 10;
    int loads = static_cast<int>(random.between(1, mostLoads));
    drawn.vars.push_back(drawVariable(random, kResistance));
    int first = random.index(kLoadRoles);  // distinct load roles, in a drawn rotation
    for (int j = 0; j < loads; ++j) drawn.vars.push_back(drawVariable(random, kLoads[(first + j) % kLoadRoles]));
    return drawn;
}

// The nominal resistance whose mean-value index against the given loads is
// beta: with mean m and C.O.V. v of the resistance and mean s and variance q
// of the load sum, (m - s)^2 = beta^2 (v^2 m^2 + q), solved for the larger m.
long long resistanceFor(const Case& drawn, const std::vector<long long>& nominal, double beta) {
    double loadMean = 0.0;
    double loadVariance = 0.0;
    for (std::size_t j = 1; j < drawn.vars.size(); ++j) {
        double mean = drawn.vars[j].bias * 1e-3 * nominal[j] * 1e-3;
        double sd = drawn.vars[j].cov * 1e-3 * mean;
        loadMean += mean;
        loadVariance += sd * sd;
    }
    double v = drawn.vars[0].cov * 1e-3;
    double a = 1.0 - beta * beta * v * v;
    double c = loadMean * loadMean - beta * beta * loadVariance;
    double mean = (loadMean + std::sqrt(loadMean * loadMean - a * c)) / a;
    long long milli = toMilli(mean / (drawn.vars[0].bias * 1e-3));
    return milli < 1 ? 1 : milli;
}

// The nominal resistance that the type code 7 derives from the partial factors.
long long resistanceFromFactors(const Case& drawn, const std::vector<long long>& nominal) {
    double sum = 0.0;
    for (std::size_t j = 1; j < drawn.vars.size(); ++j) sum += nominal[j] * 1e-3 * drawn.vars[j].factor * 1e-3;
    return toMilli(sum / (drawn.vars[0].factor * 1e-3));
}

std::vector<long long> drawSet(Random& random, const Case& drawn) {
    std::vector<long long> nominal(drawn.vars.size());
    for (std::size_t j = 1; j < drawn.vars.size(); ++j) {
        const Range& range = drawn.vars[j].role->nominal;
        nominal[j] = random.between(range.lo, range.hi);
    }
    double beta = random.between(kIndex.lo, kIndex.hi) * 1e-3;
    bool derived = drawn.typeCode == 7 && !drawn.design;
    nominal[0] = derived ? resistanceFromFactors(drawn, nominal) : resistanceFor(drawn, nominal, beta);
    return nominal;
}

std::string setLine(Random& random, const std::vector<long long>& nominal) {
    const char* separator = random.percent(15) ? "," : " ";
    std::string line;
    for (std::size_t j = 0; j < nominal.size(); ++j) {
        if (j > 0) line += separator;
        line += milliText(nominal[j]);
    }
    return line + "\r\n";
}

std::string caseHead(const Case& drawn, long long number, std::uint64_t seed, long long sets) {
    const char* word = drawn.design ? "DESIGN" : "ANALYSIS";
    std::string head = "Generated case " + std::to_string(number) + " of seed " + std::to_string(seed) + ": " +
                       word + ", " + std::to_string(drawn.vars.size()) + " variables\r\n";
    head += std::string(word) + " " + std::to_string(drawn.vars.size()) + " " + std::to_string(drawn.typeCode) + " " +
            std::to_string(sets) + " " + milliText(drawn.targetBeta) + "\r\n";
    for (const Variable& var : drawn.vars) {
        head += std::string(var.role->name) + " " + var.word + " " + milliText(var.bias) + " " + milliText(var.cov) +
                " " + milliText(var.factor) + "\r\n";
    }
    return head;
}

// Which set numbers to write: all when no list is given.
class Selection {
public:
    bool load(const std::string& path) {
        all_ = false;
        std::ifstream in(path);
        if (!in) return false;
        long long number = 0;
        while (in >> number) {
            if (number < 1) continue;
            if (static_cast<std::size_t>(number) >= keep_.size()) keep_.resize(static_cast<std::size_t>(number) + 1);
            keep_[static_cast<std::size_t>(number)] = true;
        }
        return true;
    }
    bool kept(long long number) const {
        return all_ || (static_cast<std::size_t>(number) < keep_.size() && keep_[static_cast<std::size_t>(number)]);
    }

private:
    bool all_ = true;
    std::vector<bool> keep_;
};

// The sets of each case come from a stream of their own, so that the cases
// of a seed do not depend on how many sets the cases before them have.
std::uint64_t setSeed(std::uint64_t seed, long long caseNumber) {
    return Random(seed ^ (static_cast<std::uint64_t>(caseNumber) * 0xD1B54A32D192ED03ull)).next();
}

std::string generate(const Options& options, const Selection& selection) {
    Random caseRandom(options.seed);
    std::vector<Case> drawnCases;
    std::string body;
    long long cases = 0;
    long long caseNumber = 0;
    long long setNumber = 0;
    for (long long left = options.sets; left > 0; left -= options.setsPerCase) {
        long long sets = left < options.setsPerCase ? left : options.setsPerCase;
        Random random(setSeed(options.seed, ++caseNumber));
        if (options.kinds == 0) drawnCases.clear();
        if (options.kinds == 0 || caseNumber <= options.kinds) drawnCases.push_back(drawCase(caseRandom, options.mode, options.mostLoads));
        const Case& drawn = drawnCases[static_cast<std::size_t>((caseNumber - 1) % static_cast<long long>(drawnCases.size()))];
        std::string lines;
        long long written = 0;
        for (long long s = 0; s < sets; ++s) {
            std::string line = setLine(random, drawSet(random, drawn));
            if (!selection.kept(++setNumber)) continue;
            lines += line;
            ++written;
        }
        if (written == 0) continue;
        body += caseHead(drawn, caseNumber, options.seed, written) + lines;
        ++cases;
    }
    return std::to_string(cases) + "\r\n" + body;
}

bool parseCount(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool parseSeed(const char* text, std::uint64_t& out) {
    long long value = 0;
    if (!parseCount(text, 0, INT64_MAX, value)) return false;
    out = static_cast<std::uint64_t>(value);
    return true;
}

bool parseMode(const std::string& text, ModeChoice& out) {
    if (text == "analysis") out = ModeChoice::analysis;
    else if (text == "design") out = ModeChoice::design;
    else if (text == "mixed") out = ModeChoice::mixed;
    else return false;
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        std::string name = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (name == "--sets") ok = parseCount(value, 0, 100000000, options.sets);
        else if (name == "--sets-per-case") ok = parseCount(value, 1, 32767, options.setsPerCase);
        else if (name == "--seed") ok = parseSeed(value, options.seed);
        else if (name == "--kinds") ok = parseCount(value, 0, 1000000, options.kinds);
        else if (name == "--mode") ok = parseMode(value, options.mode);
        else if (name == "--most-loads") ok = parseCount(value, 1, 6, options.mostLoads);
        else if (name == "--keep") options.keepFile = value;
        else ok = false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: casegen [--sets TOTAL] [--sets-per-case S (1..32767)] [--seed K] [--kinds C]\n"
                     "               [--mode analysis|design|mixed] [--most-loads L (1..6)] [--keep FILE] > file\n");
        return 2;
    }
    Selection selection;
    if (!options.keepFile.empty() && !selection.load(options.keepFile)) {
        std::fprintf(stderr, "casegen: cannot read %s\n", options.keepFile.c_str());
        return 2;
    }
    std::string file = generate(options, selection);
    return std::fwrite(file.data(), 1, file.size(), stdout) == file.size() ? 0 : 1;
}
