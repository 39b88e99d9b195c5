// The mode-unlock and group-clear popups of the result screen, through the real start scene:
// the offer stage's popup and its ad (gold, key, event, and the lobby starting the new
// mode), the free unlock written before its popup shows, the princess popup's mode 4,
// closing back to the buttons, and the group-clear popup shown once per group.
#include "ResultFlowFixture.h"

#include "data/TableManager.h"
#include "data/UIGroupClearPopup.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/ui/Image.h"
#include "services/ServiceLog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

using namespace result_flow;
namespace fs = std::filesystem;

const char* kUnlock = "Canvas/Safe/Play/ModeUnLock";
const char* kFreeUnlock = "Canvas/Safe/Play/ModeFreeUnLock";
const char* kGroupClear = "Canvas/Safe/Play/GroupClear";

// Mode 1 played up to stage 9, with the shipped tables plus rows of modes 2 and 4 (whose
// stage files the game does not have yet: starting it shows where the lobby went).
class ModeUnlock : public ResultFlow {
protected:
    void BeforeSceneLoads() override {
        PrepareReturningPlayer(lastCleared);
        savedDataPath = Application::dataPath;
        tables = fs::temp_directory_path() / fmt::format("fistline-tables-{}", ::getpid());
        fs::create_directories(tables / "Table");
        for (auto& f : fs::directory_iterator(fs::path(savedDataPath) / "Table"))
            fs::copy_file(f.path(), tables / "Table" / f.path().filename(), fs::copy_options::overwrite_existing);
        std::string shipped;
        {
            std::ifstream in(tables / "Table" / "Table_Stage.csv");
            shipped.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream out(tables / "Table" / "Table_Stage.csv", std::ios::app);
        if (shipped.find("\n2,") == std::string::npos) out << "2,1,1,1,1,Group_02\n2,1,2,2,2,Group_02\n";
        if (shipped.find("\n4,") == std::string::npos) out << "4,1,1,1,1,Group_02\n";
        Application::dataPath = tables.string();
    }
    void TearDown() override {
        ResultFlow::TearDown();
        Application::dataPath = savedDataPath;
        std::error_code ec;
        fs::remove_all(tables, ec);
    }
    // The offer and free-unlock stages of mode 1 (scene values, set before play).
    static void SetThresholds(int offer, int free) {
        SM()->modeUnLockClearStageNo[0] = offer;
        SM()->modeFreeUnLockClearStageNo[0] = free;
    }
    static bool LobbyStartedMode2() {
        return StepUntil([] { return Log::CapturedContains("SetStage _path : Prefab/Stage/Mode_2/Group_1/Stage_1"); }, 300) &&
               SM()->CurrentModeNo() == 2 && SM()->CurrentStageNo() == 1;
    }

    int lastCleared = 9;
    fs::path tables;
    std::string savedDataPath;
};

TEST_F(ModeUnlock, TheOfferStagesPopupUnlocksMode2ForTheAdAndTheLobbyStartsIt) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 10); // the offer stage of mode 1
    int gold = User()->Gold();
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(StepUntil([] { return IsActive(kUnlock); }, 300));
    EXPECT_TRUE(Log::CapturedContains("isNextModeLock false 1 _isUnLockPopup true"));
    EXPECT_EQ(StoredInt("UnLockMode_2", 0), 0) << "nothing is given before the ad";
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeUnLock/Panel/Play")); // a test channel grants at once
    EXPECT_EQ(StoredInt("UnLockMode_2", 0), 1);
    EXPECT_EQ(StoredGold(), gold + SM()->GetGoldAmount()[2] + 200);
    int unlockEvents = 0;
    for (const ServiceEvent& ev : ServiceLog::Recent())
        if (ev.call == "LogEvent" && ev.Arg("name") == "UnLockMode") {
            ++unlockEvents;
            EXPECT_EQ(ev.Arg("ModeNo"), "2");
        }
    EXPECT_EQ(unlockEvents, 1);
    EXPECT_TRUE(LobbyStartedMode2());
}

TEST_F(ModeUnlock, ClosingTheOfferGoesOnToTheResultButtonsWithModeTwoStillLocked) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(StepUntil([] { return IsActive(kUnlock); }, 300));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeUnLock/Panel/Later"));
    // Stage 10 also ends the mode's first group: its popup comes next.
    ASSERT_TRUE(StepUntil([] { return IsActive(kGroupClear); }, 120));
    EXPECT_EQ(User()->GetUnLockMode(2), 0);
}

// A player who taps Next as soon as the stars are in must still get the offer: while the
// result has a popup to come (here after the reward bar's step), Next waits for it, and
// nothing of the result turns up over the next stage.
TEST_F(ModeUnlock, NextTappedBeforeTheOfferShowsWaitsForIt) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_NE(User()->GetRewardIndex(), 0) << "the reward bar's step comes first";
    ASSERT_TRUE(ClearByPlay());
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
        if (IsActive("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next")) (void)Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next");
        else Step();
        shown = IsActive(kUnlock);
    }
    EXPECT_TRUE(shown) << "the offer never came";
    EXPECT_EQ(SM()->CurrentStageNo(), 10);
    EXPECT_FALSE(Log::CapturedContains("ShowInterAd InterClearNext"));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeUnLock/Panel/Later"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kGroupClear); }, 120));
}

// A result left for the next stage takes nothing with it: a popup the result still had to
// show does not open over the stage that follows.
TEST_F(ModeUnlock, APopupStillToComeDoesNotFollowTheRetry) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    StepSeconds(1.3f); // the stars are in, the reward bar's step not yet
    ASSERT_FALSE(IsActive(kUnlock));
    SM()->RetryStage();
    ASSERT_TRUE(WaitForPlay());
    StepSeconds(1.5f);
    EXPECT_FALSE(IsActive(kUnlock));
    EXPECT_FALSE(IsActive(kGroupClear));
    EXPECT_FALSE(IsActive(kReward));
}

class FreeUnlock : public ModeUnlock {
protected:
    void BeforeSceneLoads() override {
        lastCleared = 4;
        ModeUnlock::BeforeSceneLoads();
    }
};

TEST_F(FreeUnlock, TheFreeUnlockStageOpensModeTwoBeforeItsPopupShowsAndAsksNoAd) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    SetThresholds(3, 5);
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 5);
    int gold = User()->Gold();
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(StepUntil([] { return IsActive(kFreeUnlock); }, 300));
    EXPECT_EQ(StoredInt("UnLockMode_2", 0), 1) << "written before the popup says so";
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModeFreeUnLock/Panel/Play"));
    EXPECT_TRUE(LobbyStartedMode2());
    EXPECT_EQ(User()->Gold(), gold + SM()->GetGoldAmount()[2]) << "no unlock gold without an ad";
    EXPECT_FALSE(ServiceLog::Contains("Qv", "Open"));
    for (const ServiceEvent& ev : ServiceLog::Recent()) EXPECT_NE(ev.Arg("name"), "UnLockMode");
}

TEST_F(FreeUnlock, ThePrincessOfferOpensModeFourNeverModeThree) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    SettingsStore::Main().DeleteKey("UnLockMode_3");
    Find("Canvas/Safe/Play/ModePrincessUnLock")->SetActive(true);
    Step(2);
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ModePrincessUnLock/Panel/Play"));
    EXPECT_EQ(StoredInt("UnLockMode_4", 0), 1);
    EXPECT_EQ(StoredInt("UnLockMode_3", 0), 0);
    EXPECT_TRUE(StepUntil([] { return SM()->CurrentModeNo() == 4; }, 300));
}

// The free popups' play buttons go to their own mode: the next one, or mode 4 for the princess.
struct FreePopupCase {
    const char* name;
    const char* popup;
    int mode;
};
void PrintTo(const FreePopupCase& c, std::ostream* os) { *os << c.name; }

class FreePopupPlay : public FreeUnlock, public ::testing::WithParamInterface<FreePopupCase> {};

TEST_P(FreePopupPlay, StartsItsOwnMode) {
    const FreePopupCase& c = GetParam();
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainDone());
    Find(c.popup)->SetActive(true);
    Step(2);
    ASSERT_TRUE(Tap(std::string(c.popup) + "/Panel/Play"));
    EXPECT_TRUE(StepUntil([&] { return SM()->CurrentModeNo() == c.mode && !SM()->isLoading; }, 400));
    EXPECT_EQ(SM()->CurrentStageNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Popups, FreePopupPlay,
                         ::testing::Values(FreePopupCase{"NextMode", "Canvas/Safe/Play/ModeFreeUnLock", 2},
                                           FreePopupCase{"Princess", "Canvas/Safe/Play/ModeFreePrincessUnLock", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Group ends of mode 1 with the mode's offer stage moved out of the way, so each group's
// popup comes straight after the result.
class GroupClear : public ModeUnlock {
protected:
    static bool ClearStage(int n) {
        SM()->SetCurrentModeNo(1);
        SM()->SetCurrentStageNo(n - 1);
        SM()->NextStage(true);
        return WaitForPlay() && SM()->CurrentStageNo() == n && ClearByPlay();
    }
    // Watches for the group popup until the result's buttons are up.
    static bool ButtonsWithoutGroupPopup() {
        bool seen = false;
        bool done = StepUntil(
            [&] {
                seen = seen || IsActive(kGroupClear);
                return ResultChainEnded();
            },
            400);
        return done && !seen;
    }
    static UIGroupClearPopup* Popup() { return Find(kGroupClear)->GetComponent<UIGroupClearPopup>(); }
};

TEST_F(GroupClear, AGroupsLastStageShowsItsPopupOnceThenTheNextGroupsPicture) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    SetThresholds(0, 1000);
    TableManager* tables = TableManager::instance();
    ASSERT_GE(tables->GetModeGroups(1).size(), 2u) << "mode 1 has a second group";
    int last = tables->GetModeGroupLastStageNo(1, 1);
    ASSERT_TRUE(ClearStage(last));
    ASSERT_TRUE(StepUntil([] { return IsActive(kGroupClear); }, 300));
    EXPECT_EQ(StoredInt("ModeGroupClear_1_1", 0), 1) << "marked before it shows";
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/GroupClear/Panel/Next/ComingSoon"));
    ASSERT_TRUE(Popup()->image_Next->sprite);
    EXPECT_EQ(Popup()->image_Next->sprite->name, tables->GetGroupBg(1, 2));
    // Not the mode's last stage: closing goes on to the result buttons.
    ASSERT_TRUE(Tap("Canvas/Safe/Play/GroupClear/Panel/Continue"));
    EXPECT_TRUE(ButtonsWithoutGroupPopup());

    // The same stage once more: the group is done, the result goes straight to its buttons.
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/RetryOld/Retry"));
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(ClearByPlay());
    EXPECT_TRUE(ButtonsWithoutGroupPopup());
}

TEST_F(GroupClear, TheModesLastStageShowsComingSoonAndClosingLeavesTheStage) {
    ASSERT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200));
    SetThresholds(0, 1000);
    int count = TableManager::instance()->GetModeStageCount(1);
    ASSERT_TRUE(ClearStage(count));
    ASSERT_TRUE(StepUntil([] { return IsActive(kGroupClear); }, 300));
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/GroupClear/Panel/Next/ComingSoon"));
    ASSERT_TRUE(Popup()->image_Next->sprite);
    EXPECT_EQ(Popup()->image_Next->sprite->name, "Group_ComingSoon");
    ASSERT_TRUE(Tap("Canvas/Safe/Play/GroupClear/Panel/Continue"));
    EXPECT_TRUE(StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 120));
}

} // namespace
