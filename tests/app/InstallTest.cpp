// The install rules put the game where it looks for itself: the program, every asset, and a
// desktop entry whose command and icon are the installed files. A rule that leaves a folder
// out or installs the assets elsewhere breaks the package, not the build tree.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of `key=` in a desktop entry, or empty.
std::string EntryValue(const std::string& entry, const std::string& key) {
    const std::string line = "\n" + key + "=";
    const size_t at = ("\n" + entry).find(line);
    if (at == std::string::npos) return {};
    const size_t from = at + line.size() - 1;
    return entry.substr(from, entry.find('\n', from) - from);
}

std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) out.insert(fs::relative(e.path(), root).string());
    return out;
}

TEST(Install, TheInstalledGameRunsWithItsOwnAssetsAndDesktopEntry) {
    TempFolder tmp;
    const fs::path prefix = tmp.path() / "prefix";
    AppRun install = RunProgram(FISTLINE_CMAKE_COMMAND, {"--install", FISTLINE_BINARY_DIR, "--prefix", prefix.string()}, {}, 120);
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    const fs::path assets = prefix / "share/fistline/assets";
    ASSERT_TRUE(fs::is_directory(assets)) << "no assets where the program looks for them: " << assets;
    EXPECT_EQ(FilesUnder(assets), FilesUnder(fs::path(FISTLINE_SOURCE_DIR) / "assets"));

    const std::string entry = ReadAll(prefix / "share/applications/fistline.desktop");
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(EntryValue(entry, "Type"), "Application");
    const std::string exec = EntryValue(entry, "Exec");
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / exec)) << "Exec=" << exec;
    // The icon theme looks the name up by size: a 256 x 256 PNG under that size's folder.
    const std::string icon = ReadAll(prefix / "share/icons/hicolor/256x256/apps" / (EntryValue(entry, "Icon") + ".png"));
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(1, 3), "PNG");
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8)) << "the icon is not 256 x 256";

    AppRun run = RunProgram((prefix / "bin" / exec).string(), {"--headless", "--frames", "5", "--data-dir", tmp / "data"},
                            {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"}, 60);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = ReadAll(tmp.path() / "data" / "fistline.log");
    EXPECT_NE(log.find("fistline assets from " + assets.string()), std::string::npos) << log;
}

} // namespace
