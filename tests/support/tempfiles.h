#pragma once
// Temporary folders and whole files, for the tests and the fuzz targets alike
// (so it needs no GoogleTest): a new empty folder removed with all it holds
// when its owner goes, the names in it, and a file's bytes read or written
// whole, byte for byte.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

// A new empty folder named by the prefix (a path, such as "/tmp/run_")
// followed by six characters of its own; it is removed with everything in it
// when the object goes. made() is false when it could not be made (errno
// then says why).
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = prefix + "XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (made()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool made() const { return !path_.empty(); }

    // A name in the folder; path("") is the folder itself, with a final '/'.
    std::string path(const std::string& name) const { return (path_ / name).string(); }

    // The names of everything in the folder (symbolic links included).
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            found.insert(entry.path().filename().string());
        return found;
    }

private:
    std::filesystem::path path_;
};

// The whole file; the empty text when it cannot be read.
inline std::string readBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the file hold exactly these bytes; false when it could not be written.
inline bool writeBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}
