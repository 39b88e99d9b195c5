// Mode 1 played as a player plays it, stage by stage through the real joystick with the stage
// checker's stored plans: stages 9 to 11 clear one after the other and the offer of mode 2
// comes after stage 10 (with the end of group 1); and with stages 1 to 19 recorded, clearing
// stage 20 frees mode 2 and the lobby starts it.
#include "ResultFlowFixture.h"

#include "LaunchPlan.h"
#include "PlanStore.h"
#include "core/LaunchJoystick.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "world/MissileMovement.h"

#include <cmath>

namespace {

using namespace result_flow;

const char* kUnlock = "Canvas/Safe/Play/ModeUnLock";
const char* kFreeUnlock = "Canvas/Safe/Play/ModeFreeUnLock";
const char* kGroupClear = "Canvas/Safe/Play/GroupClear";
const char* kNext = "Canvas/Safe/Play/ResultClear/Panel/NextOld/Next";

class ModeProgress : public ResultFlow {
protected:
    void BeforeSceneLoads() override { PrepareReturningPlayer(lastCleared); }

    // The stored plan of the stage being played.
    static Plan StoredPlan(const std::string& stage) {
        PlanStore store(FISTLINE_PLANS_DIR);
        std::string error;
        EXPECT_TRUE(store.Load(error)) << error;
        const PlanStore::Entry* entry = store.Find(stage);
        EXPECT_NE(entry, nullptr) << "no stored plan for " << stage;
        return entry ? entry->plan : Plan{};
    }

    // The joystick's centre and radius in screen pixels.
    static bool Stick(Vector2& centre, float& radius) {
        LaunchJoystick* stick = Play()->Joystick();
        return stick && stick->ScreenRing(centre, radius);
    }
    static Vector2 Finger(Vector2 centre, float radius, float degrees) {
        const float a = degrees * Mathf::Deg2Rad;
        return centre + Vector2(-std::sin(a), std::cos(a)) * (radius * 0.8f);
    }

    // One launch as the plan makes it: press on the joystick, drag out at its angle, move the
    // finger at its turns, lift it once the fist is home.
    static ::testing::AssertionResult Launch(const LaunchPlan& launch) {
        Vector2 centre;
        float radius = 0;
        if (!StepUntil([&] { return Stick(centre, radius); }, 300)) return ::testing::AssertionFailure() << "no joystick";
        Player* player = GameManager::instance()->GetPlayer();
        if (!StepUntil([&] { return player && player->init && !player->MissileMove(); }, 300))
            return ::testing::AssertionFailure() << "the player is not ready";
        Input::InjectTouchDown(0, centre);
        Step();
        Vector2 finger = Finger(centre, radius, launch.angle);
        Input::InjectTouchMove(0, finger);
        Step();
        Ref<MissileMovement> fist(player->MissileMove());
        if (!fist) {
            Input::InjectTouchUp(0, finger);
            Step();
            return ::testing::AssertionFailure() << "the launch did not start";
        }
        float held = launch.angle;
        for (int f = 1; f <= 600 && fist; ++f) {
            if (const float want = launch.HeldAngle(f); want != held) {
                held = want;
                finger = Finger(centre, radius, held);
                Input::InjectTouchMove(0, finger);
            }
            Step();
        }
        Input::InjectTouchUp(0, finger);
        Step();
        return ::testing::AssertionSuccess();
    }

    // Plays the stage's stored plan from the moment it accepts play, to its clear panel.
    static ::testing::AssertionResult PlayByPlan(const std::string& stage) {
        if (!Log::CapturedContains("SetStage _path : Prefab/Stage/" + stage))
            return ::testing::AssertionFailure() << "the stage loaded is not " << stage;
        if (!WaitForPlay()) return ::testing::AssertionFailure() << stage << " does not accept play";
        StepSeconds(1.0f); // its enemies and bombs wake up, as the checker waits for
        const Plan plan = StoredPlan(stage);
        for (size_t i = 0; i < plan.size() && !IsActive(kClearPanel); ++i)
            if (auto r = Launch(plan[i]); !r) return r << " (" << stage << ", launch " << i + 1 << ")";
        if (!StepUntil([] { return IsActive(kClearPanel); }, 600))
            return ::testing::AssertionFailure() << stage << " is not cleared by its plan " << DescribePlan(plan);
        return ::testing::AssertionSuccess();
    }

    static ::testing::AssertionResult Next() {
        if (!ChainDone()) return ::testing::AssertionFailure() << "the result does not come to its buttons";
        return Tap(kNext);
    }

    int lastCleared = 8;
};

TEST_F(ModeProgress, StagesNineToElevenClearByTheirPlansAndModeTwoIsOfferedAfterStageTen) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 9);
    ASSERT_TRUE(PlayByPlan("Mode_1/Group_1/Stage_9"));
    EXPECT_FALSE(IsActive(kUnlock));
    ASSERT_TRUE(Next());

    ASSERT_TRUE(StepUntil([] { return SM()->CurrentStageNo() == 10 && !SM()->isLoading; }, 300));
    ASSERT_TRUE(PlayByPlan("Mode_1/Group_1/Stage_10"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kUnlock); }, 300)) << "the offer of mode 2 follows stage 10";
    EXPECT_EQ(User()->GetUnLockMode(2), 0) << "an offer, not a gift";
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeUnLock/Panel/Later"));
    // Stage 10 also ends group 1.
    ASSERT_TRUE(StepUntil([] { return IsActive(kGroupClear); }, 300));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/GroupClear/Panel/Continue"));
    ASSERT_TRUE(Next());

    ASSERT_TRUE(StepUntil([] { return SM()->CurrentStageNo() == 11 && !SM()->isLoading; }, 300));
    EXPECT_EQ(SM()->CurrentGroupNo(), 2);
    ASSERT_TRUE(PlayByPlan("Mode_1/Group_2/Stage_11"));
    EXPECT_EQ(User()->GetModeLastClearStageNo(1), 11);
    EXPECT_FALSE(IsActive(kUnlock));
    EXPECT_EQ(User()->GetUnLockMode(2), 0);
}

class ModeProgressTwenty : public ModeProgress {
protected:
    void BeforeSceneLoads() override {
        lastCleared = 19;
        ModeProgress::BeforeSceneLoads();
    }
};

TEST_F(ModeProgressTwenty, ClearingStageTwentyFreesModeTwoAndTheLobbyStartsIt) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 20);
    ASSERT_EQ(User()->GetUnLockMode(2), 0);
    ASSERT_TRUE(PlayByPlan("Mode_1/Group_2/Stage_20"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kFreeUnlock); }, 300));
    EXPECT_EQ(StoredInt("UnLockMode_2", 0), 1) << "mode 2 is free, and saved so";
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeFreeUnLock/Panel/Play"));
    ASSERT_TRUE(StepUntil([] { return Log::CapturedContains("SetStage _path : Prefab/Stage/Mode_2/Group_1/Stage_1"); }, 400));
    EXPECT_EQ(SM()->CurrentModeNo(), 2);
    EXPECT_EQ(SM()->CurrentStageNo(), 1);
    ASSERT_TRUE(WaitForPlay());
    EXPECT_NE(SM()->CurrentStage(), nullptr);
}

} // namespace
