// The multiplied clear gold through the real result screen: the whole amount saved before a
// coin moves, paid as coins that carry the counter up, the next stage only after they
// landed; exactly one stage change whatever is tapped in the wait; the two layouts of the
// ad experiment (stored or remote) with the gauge's multiplier; a failed video paying none.
#include "ResultFlowFixture.h"

#include "data/NumberFormat.h"
#include "engine/anim/Animation.h"
#include "data/UITextManager.h"
#include "engine/scene/Log.h"
#include "meta/Item_Drop.h"
#include "meta/KavoManager.h"
#include "services/Services.h"

namespace {

using namespace result_flow;

const char* kAddOld = "Canvas/Safe/Play/ResultClear/Panel/AddGoldOld";
const char* kAddNew = "Canvas/Safe/Play/ResultClear/Panel/AddGoldNew/AddGold";

int FlyingCoins(int* carried = nullptr, int* first = nullptr) {
    int n = 0;
    for (Item_Drop* d : GameObject::FindObjectsOfType<Item_Drop>()) {
        if (!d->gameObject()->activeSelf() || !d->start) continue;
        ++n;
        if (carried) *carried += d->m_addValue;
        if (first && d->m_time02_01 == d->m_time02) *first = d->m_addValue; // index 0 has no extra wait
    }
    return n;
}

UITextManager* Texts() { return UIManager::instance()->GetUITextManager(); }

// A returning player about to play stage 2, in the layout of `rvTestCase`.
class MultipliedGold : public ResultFlow {
protected:
    void BeforeSceneLoads() override { PrepareReturningPlayer(1, rvTestCase); }
    // Stage 2 cleared with every launch left (3 stars, the biggest base gold).
    bool ClearStageTwo() { return PlayFromLobby(1) && SM()->CurrentStageNo() == 2 && ClearByPlay() && ChainDone(); }
    int BaseGold() const { return SM()->GetGoldAmount()[2]; }
    int rvTestCase = 1;
};

TEST_F(MultipliedGold, TheWholeAmountIsSavedAtOnceAndItsCoinsCarryTheCounterUpBeforeTheNextStage) {
    ASSERT_TRUE(ClearStageTwo());
    int base = BaseGold();
    int before = User()->Gold();
    ASSERT_EQ(SM()->GoldDoubleValue(), 5); // no gauge in this layout
    EXPECT_EQ(Text("Canvas/Safe/Play/ResultClear/Panel/AddGoldOld/Amount"), FormatN0(base * 5)) << "the offer says what it pays";
    EXPECT_EQ(Text("Canvas/Safe/Play/ResultClear/Panel/AddGoldOld/Times"), "X5");
    ASSERT_TRUE(Tap(kAddOld)); // a test channel grants at once

    // Saved before any coin landed; the counter has not moved yet.
    EXPECT_EQ(StoredGold(), before + base * 5);
    EXPECT_EQ(Text("Canvas/Safe/Gold/Value"), FormatN0(before));
    int carried = 0, first = 0;
    EXPECT_EQ(FlyingCoins(&carried, &first), 5 * 3 + 10);
    EXPECT_EQ(carried, base * 5);
    EXPECT_EQ(first, base * 5 / 25 + base * 5 % 25);
    EXPECT_FALSE(IsActive(kAddOld));

    // The next stage starts only after the last coin landed and the counter stopped.
    ASSERT_TRUE(StepUntil([] { return SM()->isLoading; }, 600));
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_TRUE(Texts()->GoldSettled());
    EXPECT_EQ(Text("Canvas/Safe/Gold/Value"), FormatN0(before + base * 5));
    EXPECT_EQ(User()->Gold(), before + base * 5);
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 3);
}

// What the player taps while the multiplied gold lands: the screen moves on once, the way
// that was tapped first.
struct TapInTheWait {
    const char* name;
    int layout;
    const char* button;
    int stageAfter;
    friend void PrintTo(const TapInTheWait& c, std::ostream* os) { *os << c.name; }
};

class MultipliedGoldTap : public MultipliedGold, public ::testing::WithParamInterface<TapInTheWait> {
    void BeforeSceneLoads() override {
        rvTestCase = GetParam().layout;
        MultipliedGold::BeforeSceneLoads();
    }
};

TEST_P(MultipliedGoldTap, ChangesTheStageExactlyOnce) {
    const TapInTheWait& c = GetParam();
    ASSERT_TRUE(ClearStageTwo());
    ASSERT_TRUE(Tap(c.layout == 1 ? kAddOld : kAddNew));
    StepSeconds(0.5f);
    ASSERT_TRUE(Tap(c.button));
    ASSERT_TRUE(WaitForPlay());
    StepSeconds(5.0f); // well past the 2 s and the coins
    EXPECT_EQ(SM()->CurrentStageNo(), c.stageAfter);
    EXPECT_FALSE(Log::CapturedContains("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_4"));
    EXPECT_TRUE(SM()->StagePlay());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, MultipliedGoldTap,
    ::testing::Values(TapInTheWait{"NextInTheOldLayout", 1, "Canvas/Safe/Play/ResultClear/Panel/NextOld/Next", 3},
                      TapInTheWait{"RetryInTheOldLayout", 1, "Canvas/Safe/Play/ResultClear/Panel/RetryOld/Retry", 2},
                      TapInTheWait{"ContinueInTheNewLayout", 2, "Canvas/Safe/Play/ResultClear/Panel/Continue", 3},
                      TapInTheWait{"RetryInTheNewLayout", 2, "Canvas/Safe/Play/ResultClear/Panel/RetryNew/Retry", 2}),
    [](const auto& info) { return std::string(info.param.name); });

class NewLayoutGold : public MultipliedGold {
    void BeforeSceneLoads() override {
        rvTestCase = 2;
        MultipliedGold::BeforeSceneLoads();
    }
};

TEST_F(NewLayoutGold, TheGaugeMarkAtTheTapIsTheMultiplierPaid) {
    ASSERT_TRUE(ClearStageTwo());
    int base = BaseGold();
    int value = SM()->GoldDoubleValue();
    EXPECT_EQ(Text("Canvas/Safe/Play/ResultClear/Panel/AddGoldNew/AddGold/Amount"), FormatN0(base * value));
    EXPECT_EQ(Text("Canvas/Safe/Play/ResultClear/Panel/AddGoldNew/AddGold/Times"), fmt::format("X{}", value));
    int before = User()->Gold();
    ASSERT_TRUE(Tap(kAddNew));
    int paid = SM()->GoldDoubleValue();
    StepSeconds(1.0f);
    EXPECT_EQ(SM()->GoldDoubleValue(), paid) << "the gauge stopped at the tap";
    EXPECT_EQ(User()->Gold(), before + base * paid);
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/ResultClear/Panel/Continue"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/ResultClear/Panel/NextNew"));
}

// The layout of each experiment value (stored at an earlier run), and the interstitial that
// value 2 puts before the result.
struct LayoutCase {
    const char* name;
    int rvTestCase;
    int stage;
    bool isNew;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class ClearLayout : public ResultFlow, public ::testing::WithParamInterface<LayoutCase> {
    void BeforeSceneLoads() override { PrepareReturningPlayer(GetParam().stage - 1, GetParam().rvTestCase); }
};

TEST_P(ClearLayout, FollowsTheExperiment) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), c.stage);
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    EXPECT_EQ(IsActive("Canvas/Safe/Play/ResultClear/Panel/AddGoldNew"), c.isNew);
    EXPECT_EQ(IsActive("Canvas/Safe/Play/ResultClear/Panel/RetryNew"), c.isNew);
    EXPECT_EQ(IsActive("Canvas/Safe/Play/ResultClear/Panel/NextNew"), c.isNew);
    EXPECT_EQ(IsActive("Canvas/Safe/Play/ResultClear/Panel/NextOld"), !c.isNew);
    EXPECT_EQ(IsActive("Canvas/Safe/Play/ResultClear/Panel/RetryOld"), !c.isNew);
    EXPECT_EQ(IsActive(kAddOld), !c.isNew);
    EXPECT_EQ(Play()->aniGauge->isPlaying(), c.isNew);
    EXPECT_EQ(Log::CapturedContains("AppLovinManager ShowInterAd InterStageEnd"), c.rvTestCase == 2);
}

INSTANTIATE_TEST_SUITE_P(Experiment, ClearLayout,
                         ::testing::Values(LayoutCase{"OneIsOld", 1, 2, false}, LayoutCase{"TwoIsNew", 2, 2, true},
                                           LayoutCase{"ThreeIsNewOnAMultipleOfFour", 3, 4, true},
                                           LayoutCase{"ThreeIsOldElsewhere", 3, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fresh install whose publisher kit hands out RvTest_Case 2: the very first clear uses it,
// and the install keeps it.
class RemoteExperiment : public ResultFlow {
    void BeforeSceneLoads() override {
        ConfigureServices([](ServiceOptions& o) { o.remote = {"RvTest_Case=2"}; });
    }
};

TEST_F(RemoteExperiment, TheKitsValueSwitchesTheFirstClearAndIsKept) {
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/ResultClear/Panel/AddGoldNew"));
    EXPECT_TRUE(Play()->aniGauge->isPlaying());
    EXPECT_EQ(StoredInt("RvTest_Case"), 2);
}

// A store channel whose video is closed before its end: the tip says so and nothing is paid.
class FailedVideo : public MultipliedGold {
    void BeforeSceneLoads() override {
        MultipliedGold::BeforeSceneLoads();
        ConfigureServices([](ServiceOptions& o) {
            o.channel = "huawei";
            o.videoClosedEarly = {"double_mfzs"};
            o.adSeconds = 0.5f;
        });
    }
};

TEST_F(FailedVideo, PaysNothingAndKeepsTheResultButtons) {
    ASSERT_TRUE(ClearStageTwo());
    int before = User()->Gold();
    ASSERT_TRUE(Tap(kAddOld));
    ASSERT_TRUE(StepUntil([] { return KavoManager::instance->lastTip == "打开视频失败"; }, 200));
    StepSeconds(3.0f);
    EXPECT_EQ(StoredGold(), before);
    EXPECT_EQ(FlyingCoins(), 0);
    EXPECT_EQ(SM()->CurrentStageNo(), 2);
    EXPECT_FALSE(SM()->isLoading);
    EXPECT_TRUE(ResultButtonsReady());
}

} // namespace
