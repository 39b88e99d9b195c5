// Clear and fail of a real stage through the start scene: stars and gold, the launch-count
// check with its rest scan and its cap, retry, and the way out after a mode's last stage.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/SaveSlot.h"
#include "data/UserDataManager.h"
#include "data/UserDataRecords.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "world/Enemy.h"
#include "world/MissileMovement.h"
#include "world/Player.h"

#include <fmt/format.h>

#include <fstream>

namespace {

const char* kClearPanel = "Canvas/Safe/Play/ResultClear";
const char* kFailPanel = "Canvas/Safe/Play/ResultFail";

StageManager* SM() { return StageManager::instance(); }

class StageResult : public GameHarness {
protected:
    // Until the loaded stage accepts play and its character is ready to launch.
    static bool WaitForPlay() {
        bool ok = StepUntil(
            [] {
                Player* p = GameManager::instance()->GetPlayer();
                return SM()->StagePlay() && SM()->CurrentStage() && p && p->init && !SM()->isLoading;
            },
            600);
        Step(2);
        return ok;
    }
    static Player* ThePlayer() { return GameManager::instance()->GetPlayer(); }
    // A launch straight left, into the side wall next to the character, far from any enemy.
    // `hitAt` is the game time of the hit (the flight's end; the fist then comes back).
    static bool LaunchIntoTheLeftWall(double* hitAt = nullptr) {
        int before = SM()->MissileCount();
        Drag({540, 1440}, {300, 1440}, 6);
        if (SM()->MissileCount() != before - 1) return false;
        bool hit = StepUntil(
            [] {
                MissileMovement* m = ThePlayer() ? ThePlayer()->MissileMove() : nullptr;
                return !m || m->IsBack();
            },
            400);
        if (hitAt) *hitAt = Time::timeAsDouble();
        return hit && StepUntil([] { return ThePlayer() && ThePlayer()->MissileMove() == nullptr; }, 400);
    }
    static void KillEveryEnemy() {
        for (auto& e : SM()->CurrentStage()->Enemies())
            if (Enemy* enemy = e.get(); enemy && !enemy->isDie) enemy->Die(Vector3(0));
    }
    static bool ResultButtonsReady() {
        UIPlay* play = UIManager::instance()->UiPlay();
        return play && play->IsClickClearUI() && IsActive(kClearPanel);
    }
};

TEST_F(StageResult, ClearWithOneLaunchLeftRecordsTwoStarsAndPaysTheBaseGold) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    EXPECT_EQ(SM()->MissileCount(), 1);
    EXPECT_EQ(Text("Canvas/Safe/Play/StageNo/No"), "1");
    int goldBefore = UserDataManager::instance()->Gold();
    KillEveryEnemy();
    ASSERT_TRUE(StepUntil([] { return ResultButtonsReady(); }, 400));
    StepSeconds(0.6f); // the stars come one after another
    EXPECT_TRUE(Log::CapturedContains("CheckClear : True"));
    EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 2);
    EXPECT_EQ(SettingsStore::Main().GetString("ModeInfo_1"), "1:2&");
    // Stars: the first two shown, the third not.
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/ResultClear/Panel/Stars/Star1/On"));
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/ResultClear/Panel/Stars/Star2/On"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/ResultClear/Panel/Stars/Star3/On"));
    int base = SM()->GetGoldAmount()[1];
    EXPECT_EQ(UserDataManager::instance()->Gold(), goldBefore + base);
    StepSeconds(0.8f); // the rolling counters end on the amount
    EXPECT_EQ(Text("Canvas/Safe/Play/ResultClear/Panel/Gold/Value"), fmt::format("{}", base));
    EXPECT_TRUE(IsActive("Canvas/Safe/Gold"));
}

TEST_F(StageResult, NextAfterAClearLoadsTheNextStageWithAnInterstitial) {
    ASSERT_TRUE(WaitForPlay());
    KillEveryEnemy();
    ASSERT_TRUE(StepUntil([] { return ResultButtonsReady(); }, 400));
    StepSeconds(1.0f);
    EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 3); // no launch used
    EXPECT_FALSE(Log::CapturedContains("ShowInterAd"));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 2);
    EXPECT_TRUE(Log::CapturedContains("AppLovinManager ShowInterAd InterClearNext"));
    EXPECT_TRUE(Log::CapturedContains("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_2"));
    EXPECT_FALSE(IsActive(kClearPanel));
}

TEST_F(StageResult, SkipDuringPlayRecordsNoStarAndGoesOn) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(IsActive("Canvas/Safe/Play/Skip")); // the test channel offers it without an ad
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Skip"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 2);
    EXPECT_EQ(SettingsStore::Main().GetString("ModeInfo_1"), "1:0&");
    EXPECT_TRUE(Log::CapturedContains("SkipStage 000000 : 1"));
}

TEST_F(StageResult, ExitLeavesForTheLobbyWithAnInterstitial) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 60));
    EXPECT_TRUE(Log::CapturedContains("AppLovinManager ShowInterAd InterExitStage"));
    StepSeconds(1.0f);
    EXPECT_EQ(SM()->CurrentStage(), nullptr);
    EXPECT_FALSE(IsActive("Canvas/Loading"));
    EXPECT_TRUE(IsActive("Canvas/Safe/Gold"));
}

TEST_F(StageResult, LastMissFailsThreeSecondsAfterTheFlightWhenAllIsAtRest) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    double flightEnded = 0;
    ASSERT_TRUE(LaunchIntoTheLeftWall(&flightEnded));
    ASSERT_TRUE(StepUntil([] { return IsActive(kFailPanel); }, 600));
    double waited = Time::timeAsDouble() - flightEnded;
    EXPECT_GE(waited, 3.0);
    EXPECT_LE(waited, 3.4);
    EXPECT_TRUE(Log::CapturedContains("StageResult _clear : False, rating : 0"));
    EXPECT_EQ(UserDataManager::instance()->GetStageRate(1, 1), 0);
    EXPECT_EQ(UserDataManager::instance()->GetModeLastClearStageNo(1), 0);
}

// Something that never comes to rest: the end check gives up 4 s after it began.
class Drifter : public Behaviour {
public:
    void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetVelocity({0.5f, 0}); }
};

TEST_F(StageResult, MovingDebrisDelaysTheFailByAtMostFourSeconds) {
    ASSERT_TRUE(WaitForPlay());
    GameObject* drifter = GameObject::Create("Drifter", SM()->CurrentStage()->transform());
    drifter->transform()->SetPosition({0, 5, 0});
    auto* body = drifter->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    drifter->AddComponent<Drifter>();
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    double flightEnded = 0;
    ASSERT_TRUE(LaunchIntoTheLeftWall(&flightEnded));
    ASSERT_TRUE(StepUntil([] { return IsActive(kFailPanel); }, 900));
    double waited = Time::timeAsDouble() - flightEnded;
    EXPECT_GE(waited, 7.0);
    EXPECT_LE(waited, 7.4);
    EXPECT_TRUE(Log::CapturedContains("CheckFailMaxTime !!"));
}

TEST_F(StageResult, RetryReloadsTheSameStage) {
    ASSERT_TRUE(WaitForPlay());
    Stage* first = SM()->CurrentStage();
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(LaunchIntoTheLeftWall());
    ASSERT_TRUE(StepUntil([] { return IsActive(kFailPanel); }, 600));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultFail/Panel/Retry"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_NE(SM()->CurrentStage(), first);
    EXPECT_EQ(SM()->CurrentModeNo(), 1);
    EXPECT_EQ(SM()->CurrentStageNo(), 1);
    EXPECT_EQ(SM()->MissileCount(), 3);
    EXPECT_FALSE(IsActive(kFailPanel));
}

// Rows of a mode in the shipped stage table (read before the game loads it).
int ShippedStageCount(int mode) {
    std::ifstream in(Resources::DefaultRoot() + "/Table/Table_Stage.csv", std::ios::binary);
    int count = 0;
    const std::string prefix = fmt::format("{},", mode);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

class LastStageOfTheMode : public StageResult {
protected:
    void BeforeSceneLoads() override {
        std::string progress;
        for (int n = 1; n < ShippedStageCount(1); ++n) progress += fmt::format("{}:3&", n);
        SettingsStore::Main().SetInt("ModeInfoData", 1);
        SettingsStore::Main().SetString("ModeInfo_1", progress);
        // The home base is open by now: with every visitor joined, none comes in between.
        UserBaseItemData base;
        base.visitorList = {1, 2, 3, 4, 5};
        SettingsStore::Main().SetString("GameBaseItemData", SaveSlot::Encode(base));
        // The popups of this clear were seen before (mode 2's unlock, the last group's clear),
        // so the result comes to its buttons; Next waits for any popup still to come.
        SettingsStore::Main().SetInt("UnLockMode_2", 1);
        for (int g = 1; g <= 9; ++g) SettingsStore::Main().SetInt(fmt::format("ModeGroupClear_1_{}", g), 1);
    }
};

TEST_F(LastStageOfTheMode, NextAfterItsClearLeadsBackToTheLobby) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 120));
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/Modes/Mode1/Play"));
    ASSERT_TRUE(WaitForPlay());
    const int last = ShippedStageCount(1);
    ASSERT_GT(last, 1);
    ASSERT_EQ(SM()->CurrentStageNo(), last);
    KillEveryEnemy();
    ASSERT_TRUE(StepUntil([] { return ResultButtonsReady(); }, 400));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 120));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play"));
    EXPECT_EQ(UserDataManager::instance()->GetModeLastClearStageNo(1), last);
    StepSeconds(1.0f);
    EXPECT_EQ(SM()->CurrentStage(), nullptr);
}

} // namespace
