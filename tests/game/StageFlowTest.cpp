// The stage loop through the real start scene: first launch, the lobby, loading, a missing
// stage file.
#include "GameHarness.h"

#include "data/TableManager.h"

#include <fmt/format.h>

#include "core/StageManager.h"
#include "world/Player.h"
#include "world/Enemy.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/UIManager.h"
#include "engine/anim/Animation.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "app/Boot.h"
#include "meta/AppLovinManager.h"
#include "meta/ExitPanelScript.h"
#include "meta/KavoManager.h"
#include "meta/NotificationManager.h"
#include "meta/LocalizeUIText.h"
#include "meta/TimeManager.h"
#include "meta/UiHooks.h"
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

// On a phone taller than the layout's 9:16 the stage keeps its whole width on screen (more
// sky and ground show instead): the enemy at the stage's right edge is not cut off.
class TallPhoneStage : public GameHarness {
protected:
    void BeforeSceneLoads() override { Screen::SetSize(1080, 2340); }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        GameHarness::TearDown();
    }
};

TEST_F(TallPhoneStage, EveryEnemyAndThePlayerAreOnScreen) {
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay(); }, 600));
    Stage* stage = StageManager::instance()->CurrentStage();
    ASSERT_NE(stage, nullptr);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<std::pair<std::string, Vector3>> things;
    for (const auto& e : stage->Enemies())
        if (e) things.emplace_back(e->gameObject()->name, e->transform()->position());
    ASSERT_FALSE(things.empty());
    things.emplace_back("player", GameManager::instance()->GetPlayer()->transform()->position());
    for (const auto& [name, at] : things) {
        const Vector3 p = cam->WorldToScreenPoint(at);
        EXPECT_GT(p.x, 40.0f) << name << " is off the left edge";
        EXPECT_LT(p.x, 1040.0f) << name << " is off the right edge";
    }
    // The drill slot keeps its place beside the stage, clear of the player as on 9:16.
    GameObject* slot = Find("Canvas/Safe/Play/Item");
    ASSERT_TRUE(slot && slot->activeInHierarchy());
    auto* rt = dynamic_cast<RectTransform*>(slot->transform());
    Canvas::ForceUpdateCanvases();
    const Rect r = rt->rect();
    const float slotBottom = slot->GetComponentInParent<Canvas>()->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x, r.y, 0))).y;
    const Player* player = GameManager::instance()->GetPlayer();
    const float head = cam->WorldToScreenPoint(player->transform()->position() + Vector3(0, 1.6f, 0)).y;
    EXPECT_GT(slotBottom, head) << "the drill slot covers the player";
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

// The hooks into the screens go with the UI manager: whatever runs after the scene (the next
// scene, another test in the same process) must not reach widgets that are gone.
class UiHooksOfTheScene : public GameHarness {};

TEST_F(UiHooksOfTheScene, GoWithTheirManager) {
    Step(2);
    EXPECT_TRUE(UiHooks::setText);
    EXPECT_TRUE(AppLovinManager::debugAdsOn);
    Boot::ResetForNextRun();
    EXPECT_FALSE(UiHooks::setText);
    EXPECT_FALSE(UiHooks::setOnClick);
    EXPECT_FALSE(AppLovinManager::debugAdsOn);
    EXPECT_FALSE(LocalizeUIText::showText);
}

} // namespace
