// The code map in docs/developing.md against the code it maps: each folder
// of program code has an entry, each include of a folder's code (its tests
// aside) names a header of the folder itself or of a folder its entry
// allows, and no two units (a .cpp with its header) include each other
// round a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = SOURCE_DIR;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One entry of the map: its folders and what their code may include.
struct Entry {
    std::vector<std::string> folders;
    bool anyFolder = false;
    std::set<std::string> allowed;
};

// The folder names written in backticks in a text, without their last "/".
std::vector<std::string> backtickedFolders(const std::string& text) {
    std::vector<std::string> folders;
    static const std::regex folder("`([a-z/]+)/`");
    for (std::sregex_iterator m(text.begin(), text.end(), folder), end; m != end; ++m) folders.push_back((*m)[1]);
    return folders;
}

Entry entryOf(const std::string& bullet) {
    Entry entry;
    const std::size_t headEnd = bullet.find("`: ");
    entry.folders = backtickedFolders(bullet.substr(0, headEnd + 1));
    const std::size_t may = bullet.find("May include ");
    if (may == std::string::npos) return entry;  // "Includes nothing of the project."
    const std::string allowed = bullet.substr(may, bullet.find('.', may) - may);
    entry.anyFolder = allowed == "May include any folder";
    for (const std::string& folder : backtickedFolders(allowed)) entry.allowed.insert(folder);
    return entry;
}

// The entries of the section "## Code map": a bullet begins with "- " and
// goes on over the indented lines after it.
std::vector<Entry> codeMap() {
    const std::string text = readText(kRoot / "docs/developing.md");
    const std::size_t begin = text.find("## Code map\n");
    EXPECT_NE(begin, std::string::npos) << "docs/developing.md has no section ## Code map";
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find("\n## ", begin + 1);
    std::istringstream section(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    std::vector<std::string> bullets;
    for (std::string line; std::getline(section, line);) {
        if (line.rfind("- ", 0) == 0) bullets.push_back(line);
        else if (line.rfind("  ", 0) == 0 && !bullets.empty()) bullets.back() += " " + line.substr(2);
    }
    std::vector<Entry> entries;
    for (const std::string& bullet : bullets) entries.push_back(entryOf(bullet));
    return entries;
}

// A source file of program code: a .cpp or .h outside the tests, the
// benchmarks and the fuzz targets, by its path from the root.
struct Source {
    std::string path;
    std::string folder;
};

bool isProgramCode(const std::string& path) {
    for (const char* apart : {"bench/", "fuzz/", "tests/"})
        if (path.rfind(apart, 0) == 0) return false;
    return path.find("/tests/") == std::string::npos;
}

std::vector<Source> programSources() {
    std::vector<Source> sources;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && it.depth() == 0 && (name[0] == '.' || name.rfind("build", 0) == 0)) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (!it->is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string path = fs::relative(it->path(), kRoot).generic_string();
        if (isProgramCode(path)) sources.push_back({path, fs::path(path).parent_path().generic_string()});
    }
    return sources;
}

// The project's headers a file includes, by their paths from the root.
std::vector<std::string> projectIncludes(const std::string& path) {
    const std::string text = readText(kRoot / path);
    std::vector<std::string> includes;
    static const std::regex include("#include \"([^\"]+/[^\"]+)\"");
    for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) includes.push_back((*m)[1]);
    return includes;
}

std::string unitOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

TEST(CodeMap, EveryFolderOfCodeHasOneEntry) {
    std::map<std::string, int> entries;
    for (const Entry& entry : codeMap())
        if (!entry.anyFolder)
            for (const std::string& folder : entry.folders) ++entries[folder];
    std::set<std::string> folders;
    for (const Source& source : programSources()) folders.insert(source.folder);
    for (const std::string& folder : folders) EXPECT_EQ(entries[folder], 1) << folder << "/";
    for (const auto& [folder, count] : entries) EXPECT_TRUE(folders.count(folder)) << folder << "/ holds no code";
}

TEST(CodeMap, IncludesCrossOnlyIntoTheFoldersAnEntryNames) {
    std::map<std::string, Entry> entryOf;
    for (const Entry& entry : codeMap())
        for (const std::string& folder : entry.folders) entryOf[folder] = entry;
    for (const Source& source : programSources()) {
        const Entry& entry = entryOf[source.folder];
        for (const std::string& header : projectIncludes(source.path)) {
            EXPECT_TRUE(fs::exists(kRoot / header)) << source.path << " includes " << header;
            const std::string folder = fs::path(header).parent_path().generic_string();
            EXPECT_TRUE(folder == source.folder || entry.allowed.count(folder))
                << source.path << " includes " << header << ", which its folder's entry does not allow";
        }
    }
}

TEST(CodeMap, NoIncludeCircleBetweenUnits) {
    std::map<std::string, std::set<std::string>> includes;  // unit -> the units it includes
    for (const Source& source : programSources())
        for (const std::string& header : projectIncludes(source.path))
            if (unitOf(header) != unitOf(source.path)) includes[unitOf(source.path)].insert(unitOf(header));
    enum class Mark { none, open, done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> trail;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        marks[unit] = Mark::open;
        trail.push_back(unit);
        for (const std::string& next : includes[unit]) {
            if (marks[next] == Mark::open) {
                std::string circle;
                for (auto it = std::find(trail.begin(), trail.end(), next); it != trail.end(); ++it) circle += *it + " -> ";
                ADD_FAILURE() << "include circle: " << circle << next;
            } else if (marks[next] == Mark::none) {
                visit(next);
            }
        }
        trail.pop_back();
        marks[unit] = Mark::done;
    };
    for (const auto& [unit, ignored] : includes)
        if (marks[unit] == Mark::none) visit(unit);
}

}  // namespace
