#pragma once
// Test support for whole runs of veskalor: each test gets a fresh temporary
// folder as its current folder (the report names the case file as given), and
// helpers to write case files and to read reports back as lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class RunFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "veskalor_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        if (!keepFolder_) std::filesystem::remove_all(folder_);
    }

    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::string fixture(const std::string& name) { return readFile(std::string(FIXTURE_DIR) + "/" + name); }

    // The lines of a report: every line must end in CR LF.
    static std::vector<std::string> linesOf(const std::string& bytes) {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos) {
                ADD_FAILURE() << "the last line has no CR LF: " << bytes.substr(at);
                end = bytes.size();
            }
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    std::filesystem::path folder_;
    bool keepFolder_ = false;

private:
    std::filesystem::path previous_;
};
