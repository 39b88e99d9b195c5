// What keeps the result screen sound: one stage change at a time (exit right after Next),
// the phone's back key closing the top popup before anything else, the mini-video slot
// clear of every result button, and the publisher's banner and music at start-up.
#include "ResultFlowFixture.h"

#include "data/Item_ChallengeStage.h"
#include "data/UIChallengeModePopup.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "meta/BaseRoomManager.h"
#include "meta/KavoManager.h"
#include "services/Qv.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

namespace {

using namespace result_flow;

class StageChange : public ResultFlow {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
};

TEST_F(StageChange, ExitTappedJustAfterNextDoesNotAbortTheNextStage) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 3);
    EXPECT_FALSE(IsActive("Canvas/Safe/Lobby"));
    EXPECT_FALSE(Log::CapturedContains("ShowInterAd InterExitStage"));
    // Once the new stage is there, the way out works again.
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    EXPECT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 60));
}

// ---- the way home from a result -----------------------------------------------------------------

// The home button stays on the result screen: from a fail (or a clear) the player can go
// back to the lobby instead of only retrying or skipping.
struct ExitCase {
    const char* name;
    bool clear;
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class ResultExit : public ResultFlow, public ::testing::WithParamInterface<ExitCase> {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
};

TEST_P(ResultExit, TheHomeButtonLeadsBackToTheLobby) {
    ASSERT_TRUE(PlayFromLobby(1));
    if (GetParam().clear) {
        ASSERT_TRUE(ClearByPlay());
        ASSERT_TRUE(ChainDone());
    } else {
        ASSERT_TRUE(FailStage());
        Step(2);
    }
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    EXPECT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby") && !IsActive(kPlay); }, 120))
        << "the tap did not reach the home button";
    EXPECT_EQ(User()->GetModeLastClearStageNo(1), GetParam().clear ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultExit, ::testing::Values(ExitCase{"Fail", false}, ExitCase{"Clear", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Home tapped in the last moment before a clear is shown: the stage is still being unloaded
// when its result would come, and the result must stay with the stage (before, it was sent to
// the play screen the player had closed, with a warning in the log).
class LeaveBeforeResult : public ResultFlow {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
};

TEST_F(LeaveBeforeResult, HomeJustBeforeTheClearShowsLeavesQuietlyWithTheClearSaved) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 2);
    const int gold = StoredGold();
    KillEveryEnemy();
    // The clear is saved first; its panel comes half a second (30 frames) later, and the
    // stage stays a few frames after home is tapped.
    ASSERT_TRUE(StepUntil([] { return User()->GetModeLastClearStageNo(1) == 2; }, 200));
    Step(28);
    ASSERT_FALSE(IsActive(kClearPanel)) << "the result came before the tap";
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    StepSeconds(1.0f);
    EXPECT_TRUE(IsActive("Canvas/Safe/Lobby"));
    EXPECT_FALSE(Log::CapturedContains("Coroutine couldn't be started"));
    EXPECT_FALSE(Log::CapturedContains("StageResult _clear"));
    // The save: stage 2 cleared, no gold for a result the player never saw.
    EXPECT_NE(StoredText("ModeInfo_1").find("2:"), std::string::npos) << StoredText("ModeInfo_1");
    EXPECT_EQ(StoredGold(), gold);
    // The next stage starts clean.
    ASSERT_TRUE(PlayFromLobby(1));
    EXPECT_EQ(SM()->CurrentStageNo(), 3);
    EXPECT_FALSE(IsActive(kClearPanel));
}

// ---- a notched phone ---------------------------------------------------------------------------

// The safe area leaves a notched phone's strips at the top and the bottom outside it; the
// result's dim covers them too (a bright band lay over the dimmed screen) and takes their taps.
class NotchedResult : public ResultFlow {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
    void TearDown() override {
        Screen::SetSafeArea(Rect{0, 0, 0, 0});
        ResultFlow::TearDown();
    }
};

TEST_F(NotchedResult, TheDimCoversTheStripsOutsideTheSafeArea) {
    Screen::SetSafeArea(Rect{0, 100, 1080, 1700}); // screen pixels from the bottom left
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(FailStage());
    Step(2);
    const Transform* fail = Find(kFailPanel)->transform();
    for (Vector2 at : {Vector2(540, 1900), Vector2(540, 40), Vector2(5, 1915), Vector2(1075, 5)}) {
        GameObject* hit = EventSystem::current()->RaycastTop(at);
        EXPECT_TRUE(hit && hit->transform()->IsChildOf(fail)) << "nothing of the result at " << at.x << ", " << at.y;
    }
}

// ---- a challenge stage cleared by play ---------------------------------------------------------

// The whole road of a challenge stage: from its cell, one launch, the clear recorded in the
// challenge (not in mode 1), and Next leads back to the lobby's challenge popup with the cell
// marked and the share moved on.
class ChallengeClear : public ResultFlow {
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
};

TEST_F(ChallengeClear, NextLeadsBackToThePopupWithTheStageMarked) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/Modes/Challenge"));
    auto* popup = Find("Canvas/Safe/Lobby/ChallengePopup")->GetComponent<UIChallengeModePopup>();
    ASSERT_FALSE(popup->ChallengeStages().empty());
    Item_ChallengeStage* cell = popup->ChallengeStages()[0].get();
    const int stage = cell->StageNo;
    ASSERT_TRUE(Tap(cell->gameObject()->transform()->Find("Play")->gameObject()));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentModeNo(), 3);
    EXPECT_EQ(SM()->MissileCount(), 1);
    const std::string mode1 = SettingsStore::Main().GetString("ModeInfo_1", "");
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    EXPECT_TRUE(User()->IsClearChallengeStage(stage));
    EXPECT_EQ(SettingsStore::Main().GetString("ModeInfo_1", ""), mode1) << "a challenge clear is not a mode-1 clear";
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby/ChallengePopup") && !IsActive("Canvas/Loading"); }, 240));
    EXPECT_TRUE(cell->complete->activeSelf());
    EXPECT_EQ(Text("Canvas/Safe/Lobby/ChallengePopup/Panel/Gauge/Share"), "20%");
    EXPECT_TRUE(Log::CapturedContains("ShowInterAd InterClearNextChallenge"));
}

// ---- the home-visit offer on exit -------------------------------------------------------------

// Every fifth exit to the lobby, with the base open and a visitor waiting, is a visit instead
// of an interstitial: the home base opens with the visitor at its door.
class HomeVisitOffer : public ResultFlow {
    void BeforeSceneLoads() override {
        PrepareReturningPlayer(1);
        SettingsStore::Main().SetInt("unLockBase", 1);
    }
};

TEST_F(HomeVisitOffer, TheFifthExitOffersTheVisitInsteadOfAnInterstitialAndCountsAgain) {
    // The start-up visit comes first; turned away, the visitor leaves the player in the lobby.
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/BaseRoom/Invite") && !IsActive("Canvas/Loading"); }, 200));
    ASSERT_TRUE(Tap("Canvas/Safe/BaseRoom/Invite/Panel/Later"));
    ASSERT_TRUE(PlayFromLobby(1));
    Log::ClearCaptured();
    ASSERT_EQ(SM()->ShowStepExitVisitRoomPopup(), 5);
    Play()->playExitClickCount = 3;
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit")); // the fourth
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 60));
    EXPECT_TRUE(Log::CapturedContains("ShowInterAd InterExitStage"));
    EXPECT_FALSE(Log::CapturedContains("BaseRoomManager Enter"));

    ASSERT_TRUE(PlayFromLobby(1));
    Log::ClearCaptured();
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit")); // the fifth
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/BaseRoom"); }, 60));
    EXPECT_TRUE(Log::CapturedContains("BaseRoomManager Enter 1"));
    EXPECT_FALSE(Log::CapturedContains("ShowInterAd InterExitStage"));
    EXPECT_EQ(Play()->playExitClickCount, 0);
    StepSeconds(1.0f);
    EXPECT_TRUE(IsActive("Canvas/Safe/BaseRoom")) << "the home base replaces the lobby";
    EXPECT_FALSE(IsActive("Canvas/Safe/Lobby"));
    EXPECT_TRUE(IsActive("Canvas/Safe/BaseRoom/Invite")) << "the visitor waits at the door";
    EXPECT_EQ(SM()->CurrentStage(), nullptr);
}

// ---- the back key ----------------------------------------------------------------------------

class BackKey : public ResultFlow {
protected:
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
    static void Back() {
        Input::InjectKey(KeyCode::Escape, true);
        Step(1);
        Input::InjectKey(KeyCode::Escape, false);
        Step(1);
    }
    static void Open(const char* path) {
        Find(path)->SetActive(true);
        Step(2);
    }
    static constexpr const char* kSettings = "Canvas/Safe/Popups/Settings";
    static constexpr const char* kMoney = "Canvas/Safe/Popups/Money";
    static constexpr const char* kExit = "Canvas/ExitPanel";
};

TEST_F(BackKey, ClosesTheTopPopupFirstAndOpensTheExitPanelOnlyWhenNothingIsOpen) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    Open(kSettings);
    StepSeconds(2.2f); // the money panel's close comes after 2 s
    Open(kMoney);
    StepSeconds(2.2f);
    Back();
    EXPECT_FALSE(IsActive(kMoney));
    EXPECT_TRUE(IsActive(kSettings));
    EXPECT_FALSE(IsActive(kExit));
    Back();
    EXPECT_FALSE(IsActive(kSettings));
    EXPECT_FALSE(IsActive(kExit));
    Back();
    EXPECT_TRUE(IsActive(kExit));
    EXPECT_EQ(Time::timeScale, 0.0f);
    Back();
    EXPECT_FALSE(IsActive(kExit)) << "the exit panel is closed by the key like any other";
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(BackKey, AMoneyPanelWhoseCloseIsStillHiddenKeepsTheKey) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    Open(kMoney);
    Back();
    EXPECT_TRUE(IsActive(kMoney));
    EXPECT_FALSE(IsActive(kExit));
}

TEST_F(BackKey, OnTheResultItDeclinesTheRewardPanel) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    Open(kReward);
    Back();
    EXPECT_FALSE(IsActive(kReward));
    EXPECT_FALSE(IsActive(kExit));
}

// ---- the mini-video slot ---------------------------------------------------------------------

// A rectangle on screen in design pixels, top-left origin.
struct DesignRect {
    float x0, y0, x1, y1;
    bool Overlaps(const DesignRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

DesignRect OnScreen(GameObject* go) {
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Canvas::ForceUpdateCanvases();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    float sx = 1080.0f / static_cast<float>(Screen::width()), sy = 1920.0f / static_cast<float>(Screen::height());
    DesignRect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector3& w : c) {
        Vector2 s = canvas->WorldToScreenPoint(w);
        float x = s.x * sx, y = 1920.0f - s.y * sy;
        r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    return r;
}

// Every result button the player can see, against the slot the mini video opens in.
void ExpectNoButtonUnderTheMiniVideo() {
    ServiceEvent open;
    ASSERT_TRUE(ServiceLog::Last("Qv", "OpenNativeInSlotWhenReady", open));
    float x = std::stof(open.Arg("x")), y = std::stof(open.Arg("y"));
    DesignRect slot{x, y, x + std::stof(open.Arg("w")), y + std::stof(open.Arg("h"))};
    int buttons = 0;
    for (Button* b : Scene::Current().FindByPath(kPlay)->GetComponentsInChildren<Button>()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        ++buttons;
        EXPECT_FALSE(OnScreen(b->gameObject()).Overlaps(slot)) << b->gameObject()->name << " lies under the mini video";
    }
    EXPECT_GE(buttons, 3);
}

struct SlotCase {
    const char* name;
    int rvTestCase;
    bool clear;
    friend void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }
};

class MiniVideoSlot : public ResultFlow, public ::testing::WithParamInterface<SlotCase> {
    void BeforeSceneLoads() override {
        PrepareReturningPlayer(1, GetParam().rvTestCase);
        ConfigureServices([](ServiceOptions& o) { o.channel = "vivo"; });
    }
};

TEST_P(MiniVideoSlot, LiesUnderNoButtonOfTheResult) {
    ASSERT_TRUE(PlayFromLobby(1));
    if (GetParam().clear) {
        ASSERT_TRUE(ClearByPlay());
        ASSERT_TRUE(ChainDone());
    } else {
        ASSERT_TRUE(FailStage());
        // The slot sits at one place for every result: the fail panel's buttons stay clear too.
        KavoManager::instance->OnShowQv();
        Step(2);
    }
    EXPECT_TRUE(IsActive("Canvas/MainSlot"));
    ExpectNoButtonUnderTheMiniVideo();
}

INSTANTIATE_TEST_SUITE_P(Results, MiniVideoSlot,
                         ::testing::Values(SlotCase{"OldLayout", 1, true}, SlotCase{"NewLayout", 2, true},
                                           SlotCase{"Fail", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the publisher's banner and music at start-up -------------------------------------------

class PublisherStart : public ResultFlow {
    void BeforeSceneLoads() override {
        ConfigureServices([](ServiceOptions& o) { o.channel = "oppo"; });
    }
};

TEST_F(PublisherStart, TheBannerOpensAndTheMusicPlaysFromTheStart) {
    Step(5);
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen("banner"));
    AudioSource* music = KavoManager::instance->m_bGM.get();
    ASSERT_NE(music, nullptr) << "the publisher object has its music source";
    EXPECT_TRUE(music->isActiveAndEnabled());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);
}

} // namespace
