// Damaged shipped data stops the game: a headless run and the stage checker end with a
// failure status (instead of waiting on the loading screen forever, or reporting that every
// one of no stages passes), and the log says what is wrong.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DamagedData, HeadlessRunAndStageCheckFail) {
    TempFolder tmp;
    const auto assets = MakeAssetsWithOwnTables(tmp.path());
    std::ofstream(assets / "Table" / "Table_Stage.csv", std::ios::trunc) << "Mode,Group,Index,TypeA,TypeB,Bg\n\n1,1,1,1,1,A\n";
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + tmp / "xdg", "HOME=" + tmp / "home", "FISTLINE_ASSETS=" + assets.string()};

    AppRun game = RunProgram(GameProgram(), {"--headless", "--frames", "600", "--data-dir", tmp / "data"}, env);
    EXPECT_FALSE(game.timedOut);
    EXPECT_EQ(game.status, 3) << game.err;
    EXPECT_NE(game.err.find("Table/Table_Stage has no rows"), std::string::npos) << game.err;
    std::ifstream log(tmp / "data/fistline.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Table/Table_Stage has no rows"), std::string::npos) << "the detailed line is in the log file";

    AppRun check = RunProgram(StageCheckProgram(), {}, env, 120);
    EXPECT_FALSE(check.timedOut);
    EXPECT_NE(check.status, 0) << check.out;
    EXPECT_NE(check.err.find("the game's data is damaged"), std::string::npos) << check.err;
}

} // namespace
