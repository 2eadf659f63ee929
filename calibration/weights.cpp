#include "calibration/weights.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "calibration/numberfield.h"
#include "runtime/startup.h"

namespace calibration {

namespace {

constexpr const char* kHeader = "case,set,weight";

// The lines of the bytes without their line ends; a last line end ends no
// further line.
std::vector<Text> linesOf(const Text& bytes) {
    std::vector<Text> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == Text::npos) end = bytes.size();
        Text line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

std::vector<Text> fieldsOf(const Text& line) {
    std::vector<Text> fields(1);
    for (const char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// A whole number of 1 or more, or 0.
std::int64_t countOf(const Text& text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != Text::npos) return 0;
    return std::stoll(text);
}

bool weightOf(const Text& text, double& value) { return finiteNumber(text, value) && value >= 0; }

}  // namespace

std::vector<double> readWeights(const Text& bytes, const Study& study, const Text& fileName, Text& refusal) {
    const std::vector<Text> lines = linesOf(bytes);
    const auto refuse = [&](std::size_t line, const Text& why) {
        refusal = "weights file " + quoted(fileName) + " line " + std::to_string(line + 1) + ": " + why;
        return std::vector<double>();
    };
    if (lines.empty() || lines[0] != kHeader) return refuse(0, Text("the header row is not \"") + kHeader + "\"");
    // By (case, set); set 0 is the case's own row.
    std::map<std::pair<std::int64_t, std::int64_t>, double> given;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty() && n + 1 == lines.size()) break;
        const std::vector<Text> fields = fieldsOf(lines[n]);
        if (fields.size() != 3) return refuse(n, "a row is three fields: case,set,weight");
        const std::int64_t caseNumber = countOf(fields[0]);
        if (caseNumber < 1 || caseNumber > study.casesRead) return refuse(n, "no case " + quoted(fields[0]));
        const std::int64_t setNumber = fields[1].empty() ? 0 : countOf(fields[1]);
        if (!fields[1].empty() && (setNumber < 1 || setNumber > study.setsPerCase[static_cast<std::size_t>(caseNumber - 1)]))
            return refuse(n, "case " + fields[0] + " has no set " + quoted(fields[1]));
        double weight = 0;
        if (!weightOf(fields[2], weight)) return refuse(n, "the weight " + quoted(fields[2]) + " is not a number of 0 or more");
        if (!given.emplace(std::make_pair(caseNumber, setNumber), weight).second) return refuse(n, "the row is given twice");
    }
    std::vector<double> weights(study.sets.size(), 1.0);
    for (std::size_t s = 0; s < study.sets.size(); ++s) {
        const std::int64_t caseNumber = study.cases[study.sets[s].caseIndex].number;
        auto own = given.find({caseNumber, study.sets[s].number});
        if (own == given.end()) own = given.find({caseNumber, 0});
        if (own != given.end()) weights[s] = own->second;
    }
    if (std::none_of(weights.begin(), weights.end(), [](double w) { return w > 0; })) {
        refusal = "weights file " + quoted(fileName) + ": every set taking part has the weight 0";
        return {};
    }
    return weights;
}

}  // namespace calibration
