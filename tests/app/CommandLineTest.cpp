// Odd command lines are refused with a message and a failure status, before anything runs:
// numbers out of range or not numbers at all (a negative or huge --frames used to run a
// headless game forever), empty values that would quietly mean the default (an empty
// --data-dir used the player's real folder), and service options the services would only
// have warned about.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>

namespace fs = std::filesystem;

namespace {

struct BadLine {
    std::vector<std::string> args;
    const char* said; // part of the message
};

TEST(CommandLine, OddValuesAreRefusedWithAMessage) {
    TempFolder tmp;
    const std::string data = tmp / "data";
    const BadLine lines[] = {
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames", "9223372036854775808"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--screenshot", "0:shot.png"}, "--screenshot"},
        {{"--screenshot", "-3:shot.png"}, "--screenshot"},
        {{"--screenshot", "99999999999999999999:shot.png"}, "--screenshot"},
        {{"--screenshot", "10:"}, "--screenshot"},
        {{"--window", "99999999999x960"}, "--window"},
        {{"--window", "0x960"}, "--window"},
        {{"--window", "540x"}, "--window"},
        {{"--safe-area", "0,0,99999999999,100"}, "--safe-area"},
        {{"--safe-area", "-1,0,100,100"}, "--safe-area"},
        {{"--safe-area", "0,0,100"}, "--safe-area"},
        {{"--assets", ""}, "--assets"},
        {{"--input", ""}, "--input"},
        {{"--scene", ""}, "--scene"},
        {{"--channel", ""}, "--channel"},
        {{"--remote", "RvTest_Case=two"}, "--remote"},
        {{"--remote", "RvTest_Case=99999999999"}, "--remote"},
        {{"--switch", "novalue"}, "--switch"},
        {{"--inter-levels", "x-3"}, "--inter-levels"},
    };
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"};
    for (const BadLine& line : lines) {
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), line.args.begin(), line.args.end());
        std::string shown;
        for (const auto& a : line.args) shown += "'" + a + "' ";
        SCOPED_TRACE(shown);
        AppRun r = RunProgram(GameProgram(), args, env, 20);
        EXPECT_FALSE(r.timedOut) << "the game ran instead of refusing";
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(line.said), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(data)) << "nothing may start before the command line is checked";
    }
}

// An empty data folder must not silently become the player's real one.
TEST(CommandLine, AnEmptyDataFolderIsRefused) {
    TempFolder tmp;
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"};
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--frames", "5", "--data-dir", ""},
                                                 std::vector<std::string>{"save", "--data-dir", "", "dump"}}) {
        AppRun r = RunProgram(GameProgram(), args, env, 20);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(tmp / "xdg")) << "the default data folder was used";
}

// The edges of each range are accepted.
TEST(CommandLine, NumbersAtTheEdgesOfTheirRangesRun) {
    TempFolder tmp;
    AppRun r = RunProgram(GameProgram(),
                          {"--headless", "--data-dir", tmp / "data", "--frames", "2", "--seed", "4294967295", "--window",
                           "16384x1", "--safe-area", "0,0,1,16384", "--screenshot", "1000000000:" + tmp / "never.png"},
                          {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"}, 60);
    EXPECT_EQ(r.status, 0) << r.err;
}

// Width and height of a PNG file, from its header; 0 x 0 when it is not one.
std::pair<unsigned, unsigned> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[12] != 'I') return {0, 0};
    auto be = [&](int at) { return unsigned(h[at]) << 24 | unsigned(h[at + 1]) << 16 | unsigned(h[at + 2]) << 8 | unsigned(h[at + 3]); };
    return {be(16), be(20)};
}

// Headless, --window is the frame's size, so a tall phone can be tried without a display;
// without it the frame is the layout's 1080 x 1920.
TEST(CommandLine, TheHeadlessFrameTakesTheWindowSize) {
    TempFolder tmp;
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home"};
    const struct {
        std::vector<std::string> window;
        std::pair<unsigned, unsigned> size;
    } cases[] = {{{"--window", "540x1170"}, {540, 1170}}, {{}, {1080, 1920}}};
    for (const auto& c : cases) {
        const std::string shot = tmp / ("shot" + std::to_string(c.size.first) + ".png");
        std::vector<std::string> args = {"--headless", "--data-dir", tmp / "data", "--frames", "3", "--screenshot", "3:" + shot};
        args.insert(args.end(), c.window.begin(), c.window.end());
        AppRun r = RunProgram(GameProgram(), args, env, 60);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(PngSize(shot), c.size) << shot;
    }
}

} // namespace
