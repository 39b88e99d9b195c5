// The stage loop through the real start scene: first launch, the lobby, loading, a missing
// stage file.
#include "GameHarness.h"

#include "data/TableManager.h"

#include <fmt/format.h>

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "meta/ExitPanelScript.h"
#include "meta/KavoManager.h"
#include "meta/NotificationManager.h"
#include "meta/TimeManager.h"
#include "services/Localization.h"
#include "services/ServiceLog.h"

namespace {

bool Logged(const std::string& text) { return Log::CapturedContains(text); }

class FirstLaunch : public GameHarness {};

TEST_F(FirstLaunch, GoesStraightToStageOneBehindTheLoadingScreen) {
    bool covered = false;
    bool lobbyShown = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (auto* a = Find("Canvas/Loading")->GetComponent<Animation>(); a && a->IsPlaying("UI_Loading_01")) covered = true;
            if (IsActive("Canvas/Safe/Lobby")) lobbyShown = true;
            return Logged("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_1");
        },
        240));
    EXPECT_TRUE(Logged("GameManager InitGame first launch"));
    EXPECT_FALSE(covered) << "the first stage load must not play the covering animation";
    EXPECT_FALSE(lobbyShown);
    EXPECT_EQ(StageManager::instance()->CurrentModeNo(), 1);
    EXPECT_EQ(StageManager::instance()->CurrentStageNo(), 1);
    // The first stage comes without an interstitial.
    EXPECT_FALSE(Logged("ShowInterAd"));
}

class ReturningPlayer : public GameHarness {
protected:
    void BeforeSceneLoads() override {
        SettingsStore::Main().SetInt("ModeInfoData", 1);
        SettingsStore::Main().SetString("ModeInfo_1", "1:3&2:2&");
    }
};

TEST_F(ReturningPlayer, LandsInTheLobbyAndPlaysOnAfterTheLastClearedStage) {
    ASSERT_TRUE(StepUntil([] { return Logged("GameManager InitGame lobby"); }, 60));
    Step(2);
    EXPECT_TRUE(IsActive("Canvas/Safe/Lobby"));
    EXPECT_FALSE(IsActive("Canvas/Loading"));
    // 5 stars of 3 per stage of the shipped table.
    EXPECT_EQ(Text("Canvas/Safe/Lobby/Modes/Mode1/Stars/Value"), fmt::format("5/{}", 3 * TableManager::instance()->GetModeStageCount(1)));
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/Modes/Mode1/Play"));
    bool covered = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (auto* a = Find("Canvas/Loading")->GetComponent<Animation>(); a && a->IsPlaying("UI_Loading_01")) covered = true;
            return Logged("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_3");
        },
        120));
    EXPECT_TRUE(covered);
    EXPECT_FALSE(Logged("ShowInterAd")); // the lobby's play button asks for none
    EXPECT_EQ(StageManager::instance()->CurrentStageNo(), 3);
    EXPECT_FALSE(IsActive("Canvas/Safe/Lobby"));
}

class MissingStage : public GameHarness {};

TEST_F(MissingStage, LogsThePathAndTheGameStaysResponsive) {
    ASSERT_TRUE(StepUntil([] { return Logged("GameManager InitGame"); }, 60));
    StageManager* sm = StageManager::instance();
    // Mode 9 has no rows in the stage table, so its first stage has no file.
    sm->SetCurrentModeNo(9);
    sm->NextStage(true);
    ASSERT_TRUE(StepUntil([] { return Logged("_loadStage null !!!  _path : Prefab/Stage/Mode_9/Group_1/Stage_1"); }, 180));
    // Still alive, on the damaged-data screen: the back key does what its only button does
    // (quit), and opens no exit panel hidden under it that would pause the game.
    ASSERT_TRUE(StepUntil([] { return IsActive("CanvasNotice/DataError"); }, 60));
    Input::InjectKey(KeyCode::Escape, true);
    Step(1);
    Input::InjectKey(KeyCode::Escape, false);
    Step(2);
    EXPECT_FALSE(IsActive("Canvas/ExitPanel"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(Application::quitRequested());
}

// A stage file that the stage table lists but that is not there is damaged game data: the
// player is told so (as for a damaged table) instead of waiting on a closed loading screen,
// and nothing of the save changes.
TEST_F(MissingStage, TellsThePlayerTheDataIsDamagedAndKeepsTheSave) {
    ASSERT_TRUE(StepUntil([] { return Logged("GameManager InitGame"); }, 60));
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay(); }, 600));
    const std::string progress = SettingsStore::Main().GetString("ModeInfo_1", "");
    const std::string data = SettingsStore::Main().GetString("GameData", "");
    StageManager* sm = StageManager::instance();
    sm->SetCurrentModeNo(9);
    sm->NextStage(true);
    ASSERT_TRUE(StepUntil([] { return IsActive("CanvasNotice/DataError"); }, 240)) << "still on the loading screen";
    EXPECT_EQ(Text("CanvasNotice/DataError/Panel/Detail"), "Prefab/Stage/Mode_9/Group_1/Stage_1: missing");
    EXPECT_EQ(SettingsStore::Main().GetString("ModeInfo_1", ""), progress);
    EXPECT_EQ(SettingsStore::Main().GetString("GameData", ""), data);
}

} // namespace
