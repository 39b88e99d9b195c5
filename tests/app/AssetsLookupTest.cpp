// An installed or moved program finds its assets beside itself (<bin>/assets, or
// <bin>/../share/fistline/assets as installed); a folder given that holds no assets is an
// error that names it.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Starts the built game from throwaway folders and judges it from outside, by exit status, error
// output and log text. One test pairs a placed program with linked assets and searches the log for
// the folder chosen; the other points the game at an empty folder and expects a refusal. Both
// redirect the data and home folders into the TempFolder, away from the player's own.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kShipped = fs::path(FISTLINE_SOURCE_DIR) / "assets";

TEST(AssetsLookup, AMovedProgramFindsTheAssetsBesideIt) {
    struct Layout {
        const char* program;
        const char* assets;
    };
    const Layout layouts[] = {
        {"opt/fistline/fistline", "opt/fistline/assets"},
        {"usr/bin/fistline", "usr/share/fistline/assets"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.program);
        TempFolder tmp;
        PlaceGameProgram(tmp.path() / layout.program);
        // The link needs an existing parent: usr/share/fistline, for one, is not on the program's
        // own path.
        fs::create_directories((tmp.path() / layout.assets).parent_path());
        fs::create_directory_symlink(kShipped, tmp.path() / layout.assets);
        AppRun r = RunProgram((tmp.path() / layout.program).string(), {"--headless", "--frames", "5", "--data-dir", tmp / "data"},
                              {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"}, 60);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string log = ReadAll(tmp.path() / "data" / "fistline.log");
        EXPECT_NE(log.find("fistline assets from " + (tmp.path() / layout.assets).string()), std::string::npos) << log;
    }
}

TEST(AssetsLookup, AGivenFolderWithoutAssetsIsAnError) {
    TempFolder tmp;
    fs::create_directories(tmp.path() / "empty");
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"};
    // The folder exists but is empty, so this ends with status 1; an empty --assets value is a
    // command line error with status 2.
    AppRun option = RunProgram(GameProgram(), {"--headless", "--frames", "5", "--data-dir", tmp / "data", "--assets", tmp / "empty"}, env);
    EXPECT_EQ(option.status, 1);
    EXPECT_NE(option.err.find("--assets '" + tmp / "empty" + "': no game assets there"), std::string::npos) << option.err;

    // The same environment plus the variable, and no --assets below, so the message must name
    // FISTLINE_ASSETS as the source.
    std::vector<std::string> withVariable = env;
    withVariable.push_back("FISTLINE_ASSETS=" + tmp / "empty");
    AppRun variable = RunProgram(GameProgram(), {"--headless", "--frames", "5", "--data-dir", tmp / "data"}, withVariable);
    EXPECT_EQ(variable.status, 1);
    EXPECT_NE(variable.err.find("FISTLINE_ASSETS '" + tmp / "empty" + "': no game assets there"), std::string::npos) << variable.err;
}

} // namespace
