#pragma once
// Reads a CSV file as a user of it would: with Python's standard csv module
// (strict RFC 4180 quoting), each field's bytes as the file holds them. The
// rows come back through a pipe as counted fields, so that any byte of a
// field, a line end included, arrives unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using CsvRows = std::vector<std::vector<std::string>>;

inline CsvRows readCsv(const std::string& path) {
    const std::string script =
        "import csv, sys\n"
        "out = sys.stdout.buffer\n"
        "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
        "    for row in csv.reader(f, strict=True):\n"
        "        out.write(b'%d\\n' % len(row))\n"
        "        for field in row:\n"
        "            data = field.encode('latin-1')\n"
        "            out.write(b'%d:' % len(data) + data)\n";
    const std::string command = "python3 -c \"" + script + "\" '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run python3");
    std::string out;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    if (pclose(pipe) != 0) throw std::runtime_error("python3's csv module could not read " + path);
    CsvRows rows;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        const long fields = std::stol(out.substr(at, end - at));
        at = end + 1;
        std::vector<std::string> row;
        for (long k = 0; k < fields; ++k) {
            const std::size_t colon = out.find(':', at);
            const std::size_t length = std::stoul(out.substr(at, colon - at));
            row.push_back(out.substr(colon + 1, length));
            at = colon + 1 + length;
        }
        rows.push_back(row);
    }
    return rows;
}

// The rows after the header, each as a map from the header's names.
inline std::vector<std::map<std::string, std::string>> csvRecords(const CsvRows& rows) {
    std::vector<std::map<std::string, std::string>> records;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r;
        std::map<std::string, std::string> record;
        for (std::size_t k = 0; k < rows[r].size() && k < rows[0].size(); ++k) record[rows[0][k]] = rows[r][k];
        records.push_back(record);
    }
    return records;
}
