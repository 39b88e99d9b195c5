// Pictures of the result flow for people to look at: every result layout and popup, taken
// headless through the real start scene. Runs only when FISTLINE_SHOTS names a folder:
//   FISTLINE_SHOTS=/tmp/shots build/tests/game_tests --gtest_filter='ResultShots*'
#include "ResultFlowFixture.h"

#include "engine/store/SettingsStore.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace result_flow;

// Each test drives the running game to a screen and saves it as a PNG. The pictures are compared
// with nothing, so a test fails only when a screen is not reached or a file is not written. The
// fixtures differ in the save they write before the scene loads, which decides the layout and the
// reward bar.
std::string ShotDir() {
    const char* dir = std::getenv("FISTLINE_SHOTS");
    return dir ? dir : "";
}

class ResultShots : public ResultFlow {
protected:
    // The skip returns from here, so neither the folder nor the game is set up, but GoogleTest
    // still calls TearDown.
    void SetUp() override {
        if (ShotDir().empty()) GTEST_SKIP() << "FISTLINE_SHOTS is not set";
        std::filesystem::create_directories(ShotDir());
        ResultFlow::SetUp();
    }
    // The extra frame lets a change made just before reach the picture; a failed write does not
    // stop the remaining shots.
    static void Shot(const std::string& name) {
        Step(1);
        EXPECT_TRUE(Screenshot(ShotDir() + "/" + name + ".png"));
    }
    static void Open(const std::string& path) {
        Find(path)->SetActive(true);
        StepSeconds(0.5f);
    }
};

class ResultShotsOld : public ResultShots {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1, 1); }
};
// The second argument picks the layout: 1 is the old one, 2 the new.
class ResultShotsNew : public ResultShots {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1, 2); }
};

TEST_F(ResultShotsOld, ClearFailAndPopups) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    Shot("clear_old_layout");
    Open("Canvas/Safe/Play/RatePopup");
    Shot("rate_popup");
    Find("Canvas/Safe/Play/RatePopup")->SetActive(false);
    for (const char* popup : {"ModeUnLock", "ModePrincessUnLock", "ModeFreeUnLock", "ModeFreePrincessUnLock", "GroupClear",
                              "ItemPopup"}) {
        Open(std::string("Canvas/Safe/Play/") + popup);
        Shot(std::string("popup_") + popup);
        // Closed again so that it does not lie over the next popup's picture.
        Find(std::string("Canvas/Safe/Play/") + popup)->SetActive(false);
    }
}

TEST_F(ResultShotsOld, LobbyPopups) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    StepSeconds(0.5f);
    for (const char* popup : {"Settings", "Money", "AdsTest"}) {
        Open(std::string("Canvas/Safe/Popups/") + popup);
        // With the 0.5 s in Open this makes 2.5 s, past the 2 s after which the money panel shows
        // its close button.
        StepSeconds(2.0f);
        Shot(std::string("popup_") + popup);
        Find(std::string("Canvas/Safe/Popups/") + popup)->SetActive(false);
    }
    UIManager::instance()->SetErrorPopup(ErrorType::Gold);
    StepSeconds(0.4f);
    Shot("notice_gold");
}

TEST_F(ResultShotsNew, ClearWithTheGauge) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    Shot("clear_new_layout");
}

class ResultShotsReward : public ResultShots {
    void BeforeSceneLoads() override {
        PrepareReturningPlayer(1, 2);
        UserRewardStepData r;
        // Two of three steps are done, so the one clear fills the bar and brings up the panel.
        r.currentStep = 2;
        SettingsStore::Main().SetString("GameRewardData", SaveSlot::Encode(r));
    }
};

TEST_F(ResultShotsReward, TheFullBarRevealingItsItem) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    // ChainDone would not fit here, as the panel comes before the buttons it waits for.
    ASSERT_TRUE(StepUntil([] { return IsActive(kReward); }, 200));
    StepSeconds(0.3f);
    Shot("reward_panel_revealing");
    StepSeconds(1.0f);
    Shot("reward_panel");
}

TEST_F(ResultShotsOld, Fail) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(FailStage());
    StepSeconds(1.0f);
    Shot("fail");
}

TEST_F(ResultShotsOld, HudWithTheDrillSlot) {
    ASSERT_TRUE(PlayFromLobby(1));
    StepSeconds(1.0f);
    Shot("hud");
}

} // namespace
