#pragma once
// The reference values of the exact FORM check for two generated case files
// (tests/fixtures/exactform): one row per set, in file order, with the
// reference value (ANALYSIS: the index; DESIGN: the Xn(1) whose index is the
// target) and the flags where the programs' own guards depart from exact
// FORM, and the design point in the variables' own space (x) and in standard
// normal space (u), per variable.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace exactreferences {

struct Reference {
    int caseNumber;
    int set;
    std::string mode;
    double value;
    std::string flags;
    double beta;  // the index at the design point
    std::vector<double> x;
    std::vector<double> u;
};

// The numbers of a comma-separated field.
inline std::vector<double> numbersOf(const std::string& field) {
    std::vector<double> numbers;
    std::istringstream in(field);
    for (std::string number; std::getline(in, number, ',');) numbers.push_back(std::stod(number));
    return numbers;
}

// The lines of a text file, their CR LF or LF ends dropped.
inline std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<Reference> readReferences(const std::string& path) {
    std::vector<Reference> rows;
    const std::vector<std::string> lines = linesOf(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> f;
        std::istringstream in(lines[i]);
        for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
        rows.push_back({std::stoi(f.at(0)), std::stoi(f.at(1)), f.at(2), std::stod(f.at(4)), f.at(7),
                        std::stod(f.at(6)), numbersOf(f.at(8)), numbersOf(f.at(9))});
    }
    return rows;
}

}  // namespace exactreferences
