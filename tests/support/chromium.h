#pragma once
// Headless Chromium for the tests that open the programs' pages: the DOM a
// page parses to, or a screenshot of it. Chromium sees only the DejaVu fonts
// (a fontconfig file of the test's own), so what it lays out does not depend
// on the fonts of the machine. Tests skip where Chromium or the fonts are not
// installed. Root needs --no-sandbox.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/runsupport.h"

inline const char* const kChromium = "/usr/bin/chromium";
inline const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";

// Why Chromium cannot run here, or "" when it can.
inline std::string chromiumMissing() {
    if (access(kChromium, X_OK) != 0) return std::string("Chromium is not installed at ") + kChromium;
    if (!std::filesystem::is_directory(kDejaVu)) return std::string("the DejaVu fonts are not installed at ") + kDejaVu;
    return "";
}

// A fontconfig file that offers the DejaVu fonts alone, with the generic
// families mapped to them, caching in the given folder.
inline std::string pinnedFonts(const std::filesystem::path& folder) {
    const std::string file = (folder / "fonts.conf").string();
    writeBytes(file, std::string("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>") + kDejaVu + "</dir>\n  <cachedir>" +
                         (folder / "fontcache").string() +
                         "</cachedir>\n"
                         "  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
                         "  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
                         "  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
                         "</fontconfig>\n");
    return file;
}

// Runs a command and gives its standard output.
inline std::string outputOf(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char block[4096];
        for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, n);
        pclose(pipe);
    }
    return output;
}

// Runs headless Chromium on a page with a fresh profile and the fonts of the
// fontconfig file; gives its standard output.
inline std::string chromium(const std::string& arguments, const std::filesystem::path& profile, const std::string& fonts) {
    std::string command = "FONTCONFIG_FILE='" + fonts + "' timeout 120 " + kChromium +
                          " --headless --disable-gpu --disable-dev-shm-usage --no-first-run"
                          " --disable-background-networking --disable-component-update --disable-sync" +
                          (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir='" + profile.string() +
                          "' " + arguments + " 2>/dev/null";
    return outputOf(command);
}

// The DOM of a page file as Chromium serialises it once parsed; the profile
// is removed after.
inline std::string chromiumDom(const std::filesystem::path& page, const std::filesystem::path& profile,
                               const std::string& fonts) {
    std::string dom = chromium("--dump-dom 'file://" + page.string() + "'", profile, fonts);
    std::filesystem::remove_all(profile);
    return dom;
}

// A screenshot of a page file in a window of the given size ("900,1700"),
// kept in the test's build folder as `kept` for a person to look at (each run
// replaces it); true when it was written.
inline bool chromiumScreenshot(const std::filesystem::path& page, const std::filesystem::path& profile,
                               const std::string& fonts, const std::string& windowSize,
                               const std::filesystem::path& shot, const std::filesystem::path& kept) {
    chromium("--window-size=" + windowSize + " --screenshot='" + shot.string() + "' 'file://" + page.string() + "'",
             profile, fonts);
    std::filesystem::remove_all(profile);
    if (!std::filesystem::exists(shot) || std::filesystem::file_size(shot) == 0) return false;
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
    return true;
}
