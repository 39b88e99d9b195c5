// The lobby through the real start scene, over a prepared stage table: mode 1 has 40 stages in
// four groups of ten, mode 2 ten, mode 4 five, and the challenge pool (mode 3) two groups of
// five. Saves are prepared before the scene loads.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/ModeManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/Item_ChallengeStage.h"
#include "data/Item_Group.h"
#include "data/Item_Stage.h"
#include "data/Item_TestStage.h"
#include "data/SaveSlot.h"
#include "data/UIChallengeMode.h"
#include "data/UIChallengeModePopup.h"
#include "data/UILobby.h"
#include "data/UIStageGroupPopup.h"
#include "data/UIStageTestPopup.h"
#include "data/UserDataManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/Item_Drop.h"
#include "services/Localization.h"
#include "services/ServiceLog.h"

#include <fmt/format.h>
#include <ostream>

#include <array>
#include <cmath>
#include <vector>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;

const std::string kLobby = "Canvas/Safe/Lobby";
const std::string kModes = kLobby + "/Modes";
const std::string kChallenge = kModes + "/Challenge";
const std::string kList = kLobby + "/StageGroups";
const std::string kPopup = kLobby + "/ChallengePopup";

bool Logged(const std::string& text) { return Log::CapturedContains(text); }

std::string StageTable() {
    std::string t = "Mode,Group,Index,TypeA,TypeB,Bg\n";
    const char* bgs[] = {"Group_01", "Group_02", "Group_01", "Group_NotDrawnYet"};
    for (int i = 1; i <= 40; ++i) t += fmt::format("1,{0},{1},{1},{1},{2}\n", (i - 1) / 10 + 1, i, bgs[(i - 1) / 10]);
    for (int i = 1; i <= 10; ++i) t += fmt::format("2,1,{0},{0},{0},Group_02\n", i);
    for (int i = 1; i <= 10; ++i) t += fmt::format("3,{0},{1},{1},{1},Group_01\n", i <= 5 ? 1 : 2, i);
    for (int i = 1; i <= 5; ++i) t += fmt::format("4,1,{0},{0},{0},Group_01\n", i);
    return t;
}

// "1:3&2:3&...&n:s&": the first n stages recorded with `stars` each.
std::string Cleared(int n, int stars = 3) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += fmt::format("{}:{}&", i, stars);
    return s;
}

std::string SpriteName(const Ref<Image>& image) {
    Image* i = image.get();
    return i && i->sprite ? i->sprite->name : std::string();
}

class LobbyTest : public GameHarness {
protected:
    void BeforeSceneLoads() override {
        std::string tmpl = (fs::temp_directory_path() / "fistline-lobby-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        tables_ = tmpl;
        fs::create_directories(tables_ / "Table");
        for (const auto& f : fs::directory_iterator(fs::path(Resources::Root()) / "Table"))
            fs::copy_file(f.path(), tables_ / "Table" / f.path().filename());
        std::ofstream(tables_ / "Table" / "Table_Stage.csv", std::ios::trunc) << StageTable();
        savedDataPath_ = Application::dataPath;
        Application::dataPath = tables_.string();
        PrepareSave(SettingsStore::Main());
    }

    void TearDown() override {
        GameHarness::TearDown();
        if (!tables_.empty()) {
            Application::dataPath = savedDataPath_;
            std::error_code ec;
            fs::remove_all(tables_, ec);
        }
    }

    // The save the test starts from; by default some progress in mode 1, so the game boots
    // into the lobby.
    virtual void PrepareSave(SettingsStore& store) { Progress(store, 1, Cleared(3)); }

    static void Progress(SettingsStore& store, int mode, const std::string& progress) {
        store.SetInt("ModeInfoData", 1);
        store.SetString(fmt::format("ModeInfo_{}", mode), progress);
    }
    static void ChallengeSet(SettingsStore& store, int rewardType, int tableMode, const std::string& states) {
        store.SetInt("ChallengeRewardTypeNo", rewardType);
        store.SetInt("ChallengeModeNo", tableMode);
        store.SetString("ChallengeModeInfo", states);
    }

    // Boots into the lobby; a first launch goes to stage 1 and leaves it by the exit button.
    static void ReachLobby() {
        ASSERT_TRUE(StepUntil([] { return Logged("GameManager InitGame"); }, 60));
        if (Logged("GameManager InitGame first launch")) {
            ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay(); }, 600));
            ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
        }
        ASSERT_TRUE(StepUntil([] { return IsActive(kLobby) && !IsActive("Canvas/Loading"); }, 240));
        Step(2);
    }

    static UILobby* Lobby() { return UIManager::instance()->UiLobby(); }
    static UIStageGroupPopup* List() { return Lobby()->UiStageGroupPopup(); }
    static UIChallengeModePopup* Popup() { return Find(kPopup)->GetComponent<UIChallengeModePopup>(); }

    // Every stage cell of the open stage list, in list order.
    static std::vector<Item_Stage*> Cells() {
        std::vector<Item_Stage*> out;
        for (const auto& g : List()->ItemGroups())
            for (const auto& s : g->ItemStages()) out.push_back(s.get());
        return out;
    }

    // How far the top edge of a UI object lies above the top edge of `view`, in view units.
    static float TopAboveView(GameObject* go, GameObject* view) {
        Vector3 corners[4];
        dynamic_cast<RectTransform*>(go->transform())->GetWorldCorners(corners);
        auto* v = dynamic_cast<RectTransform*>(view->transform());
        const Vector3 topLeft = v->InverseTransformPoint(corners[1]);
        const Rect r = v->rect();
        return topLeft.y - (r.y + r.height);
    }

    fs::path tables_;
    std::string savedDataPath_;
};

// ---- the mode list and the stage cells ----------------------------------------------------------

struct CellCase {
    const char* name;
    int cleared;  // mode-1 stages recorded (1 .. n, stars from kStars)
    bool debug;
    int open;     // cells 1 .. open are open
};
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

// Stars of the recorded stages, stage 1 first.
constexpr int kStars[] = {3, 3, 2, 2, 1, 1, 0};

class LobbyCells : public LobbyTest, public ::testing::WithParamInterface<CellCase> {
protected:
    void PrepareSave(SettingsStore& store) override {
        std::string progress;
        for (int i = 1; i <= GetParam().cleared; ++i) progress += fmt::format("{}:{}&", i, kStars[i - 1]);
        if (!progress.empty()) Progress(store, 1, progress);
    }
};

TEST_P(LobbyCells, LocksAndOpenCellsFollowProgress) {
    const CellCase& c = GetParam();
    ReachLobby();
    if (c.debug) {
        GameManager::instance()->SetDebugMode(true);
        ASSERT_TRUE(Tap(kLobby + "/BottomBar/Tabs/Mode")); // the mode tab rebuilds the lobby
    }
    EXPECT_FALSE(IsActive(kModes + "/Mode1/Lock"));
    EXPECT_EQ(IsActive(kModes + "/Mode2/Lock"), !c.debug);
    EXPECT_EQ(IsActive(kModes + "/Mode4/Lock"), !c.debug);
    EXPECT_FALSE(IsActive(kChallenge + "/Locked")); // every load opens the challenge

    ASSERT_TRUE(Tap(kModes + "/Mode1/Stages"));
    ASSERT_TRUE(IsActive(kList));
    EXPECT_FALSE(IsActive(kModes));
    EXPECT_EQ(Text(kList + "/Header/Count/Value"), fmt::format("{}/40", c.cleared));
    ASSERT_EQ(List()->ItemGroups().size(), 4u);
    std::vector<Item_Stage*> cells = Cells();
    ASSERT_EQ(cells.size(), 40u);
    for (int k = 1; k <= 40; ++k) {
        Item_Stage* cell = cells[static_cast<size_t>(k - 1)];
        SCOPED_TRACE(fmt::format("cell {}", k));
        EXPECT_EQ(cell->StageNo(), k);
        EXPECT_EQ(cell->stageOn->activeSelf(), k <= c.open);
        EXPECT_EQ(cell->stageOff->activeSelf(), k > c.open);
        const int stars = k <= c.cleared ? kStars[k - 1] : 0;
        EXPECT_EQ(SpriteName(cell->image_SelectBg), fmt::format("StageSelect_{}", stars));
    }
    // A locked cell takes the tap and does nothing.
    if (c.open < 40) {
        Log::ClearCaptured();
        ASSERT_TRUE(Tap(cells[static_cast<size_t>(c.open)]->gameObject()));
        Step(3);
        EXPECT_TRUE(IsActive(kList));
        EXPECT_FALSE(Logged("SetStage _path"));
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, LobbyCells,
                         ::testing::Values(CellCase{"FreshSave", 0, false, 1}, CellCase{"Stage7Recorded", 7, false, 8},
                                           CellCase{"DebugMode", 1, true, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

class ReturningToTheLobby : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override {
        Progress(store, 1, Cleared(12));
        UserData data;
        data.gold = 12580;
        store.SetString("GameData", SaveSlot::Encode(data));
    }
};

TEST_F(ReturningToTheLobby, SeesTheStageToPlayAndTheGold) {
    ReachLobby();
    EXPECT_TRUE(IsActive(kModes));
    EXPECT_EQ(Text(kModes + "/Mode1/Play/Next/No"), "13");
    EXPECT_EQ(Text(kModes + "/Mode1/Stars/Value"), "36/120");
    EXPECT_TRUE(IsActive("Canvas/Safe/Gold"));
    EXPECT_EQ(Text("Canvas/Safe/Gold/Value"), "12,580");
    // The mode tab is the one highlighted.
    EXPECT_TRUE(IsActive(kLobby + "/BottomBar/Tabs/Mode/Selected"));
    EXPECT_FALSE(IsActive(kLobby + "/BottomBar/Tabs/HomeBase/Selected"));
}

// ---- leaving and coming back ----------------------------------------------------------------------

class StageFromTheList : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override { Progress(store, 1, Cleared(7)); }
};

TEST_F(StageFromTheList, LeavingTheStageReopensTheListOfItsMode) {
    ReachLobby();
    ASSERT_TRUE(Tap(kModes + "/Mode1/Stages"));
    ASSERT_TRUE(Tap(Cells()[4]->gameObject()));
    EXPECT_EQ(Lobby()->GotoMode(), 1);
    ASSERT_TRUE(StepUntil([] { return Logged("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_5"); }, 180));
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay() && !IsActive("Canvas/Loading"); }, 300));
    EXPECT_FALSE(IsActive(kLobby));

    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kLobby) && !IsActive("Canvas/Loading"); }, 120));
    EXPECT_TRUE(IsActive(kList));
    EXPECT_FALSE(IsActive(kModes));
    EXPECT_EQ(List()->StageMode(), 1);
    EXPECT_EQ(Lobby()->GotoMode(), 0); // acted on once
    EXPECT_EQ(Cells().size(), 40u);
    // The back button leads to the mode list again.
    ASSERT_TRUE(Tap(kList + "/Header/Back"));
    EXPECT_TRUE(IsActive(kModes));
    EXPECT_FALSE(IsActive(kList));
}

class ListScroll : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override {
        Progress(store, 1, Cleared(25));
        // 25 cleared opens the home base: with every visitor joined, none comes at start-up.
        UserBaseItemData base;
        base.visitorList = {1, 2, 3, 4, 5};
        store.SetString("GameBaseItemData", SaveSlot::Encode(base));
    }
};

TEST_F(ListScroll, OpensAtTheGroupOfTheStageToPlayAndFollowsTheWheel) {
    ReachLobby();
    ASSERT_TRUE(Tap(kModes + "/Mode1/Stages"));
    Step();
    // Stage 26 is in group 3: its cell starts at the top of the list's view.
    GameObject* view = Find(kList + "/List");
    EXPECT_NEAR(TopAboveView(List()->ItemGroups()[2]->gameObject(), view), 0.0f, 1.0f);
    EXPECT_GT(TopAboveView(List()->ItemGroups()[1]->gameObject(), view), 300.0f); // scrolled away above
    ASSERT_TRUE(Cells()[25]->IsStageOn());
    EXPECT_FALSE(Cells()[26]->IsStageOn());

    auto* content = dynamic_cast<RectTransform*>(Find(kList + "/List/Content")->transform());
    const float before = content->anchoredPosition().y;
    Vector2 centre;
    ASSERT_TRUE(ScreenCentreOf(view, centre));
    Input::InjectMousePosition(centre);
    Input::InjectScroll(Vector2(0, 2)); // two notches towards the top of the list
    Step(2);
    EXPECT_NEAR(content->anchoredPosition().y, before - 2 * view->GetComponent<ScrollRect>()->scrollSensitivity, 0.5f);

    // A fling keeps the list moving after the finger lifts.
    Drag({540, 1300}, {540, 900}, 4);
    const float released = content->anchoredPosition().y;
    Step(5);
    EXPECT_GT(content->anchoredPosition().y, released + 10.0f);
}

TEST_F(ListScroll, ComingBackFromAStageOpensAtTheGroupOfThatStage) {
    ReachLobby();
    ASSERT_TRUE(Tap(kModes + "/Mode1/Stages"));
    Find(kList + "/List")->GetComponent<ScrollRect>()->SetVerticalNormalizedPosition(1.0f); // scrolled back to the top
    Step();
    ASSERT_TRUE(Tap(Cells()[2]->gameObject()));
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay() && !IsActive("Canvas/Loading"); }, 300));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kList) && !IsActive("Canvas/Loading"); }, 120));
    EXPECT_NEAR(TopAboveView(List()->ItemGroups()[0]->gameObject(), Find(kList + "/List")), 0.0f, 1.0f);
    // Opened again from the mode list, it goes back to the group of the stage to play.
    ASSERT_TRUE(Tap(kList + "/Header/Back"));
    ASSERT_TRUE(Tap(kModes + "/Mode1/Stages"));
    EXPECT_NEAR(TopAboveView(List()->ItemGroups()[2]->gameObject(), Find(kList + "/List")), 0.0f, 1.0f);
}

// ---- requests from other screens ------------------------------------------------------------------

// What a screen asks of the lobby before it opens it (the result popups, the home base), and
// what the player then sees.
struct RequestCase {
    const char* name;
    int UILobby::*request;
    int mode;
    bool (*done)();
};
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

class LobbyRequests : public LobbyTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(LobbyRequests, AreCarriedOutOnceWhenTheLobbyOpens) {
    const RequestCase& c = GetParam();
    ReachLobby();
    StageManager::instance()->SetCurrentModeNo(c.mode);
    Lobby()->*c.request = c.mode;
    Log::ClearCaptured();
    UIManager::instance()->SetLobby();
    EXPECT_EQ(Lobby()->*c.request, 0);
    ASSERT_TRUE(StepUntil(c.done, 180));
    EXPECT_EQ(Lobby()->GotoMode() + Lobby()->LobyGotoMode() + Lobby()->GotoPlayMode(), 0);
}

bool Shown(const std::string& path) {
    GameObject* go = Scene::Current().FindByPath(path);
    return go && go->activeInHierarchy();
}
bool StageListOfModeOne() {
    return Shown(kList) && !Shown(kModes) && UIManager::instance()->UiLobby()->UiStageGroupPopup()->StageMode() == 1;
}
bool ChallengePopupOpen() { return Shown(kPopup) && Shown(kModes); }
bool NextStageOfModeOneLoads() { return Logged("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_4"); }

INSTANTIATE_TEST_SUITE_P(
    Requests, LobbyRequests,
    ::testing::Values(RequestCase{"BackToTheStageList", &UILobby::gotoMod, 1, &StageListOfModeOne},
                      RequestCase{"BackToTheChallenge", &UILobby::gotoMod, 3, &ChallengePopupOpen},
                      RequestCase{"StageListOfAMode", &UILobby::lobyGotoMode, 1, &StageListOfModeOne},
                      RequestCase{"PlayAMode", &UILobby::gotoPlayMode, 1, &NextStageOfModeOneLoads},
                      RequestCase{"PlayTheChallenge", &UILobby::gotoPlayMode, 3, &ChallengePopupOpen}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- play on ---------------------------------------------------------------------------------------

struct PlayOnCase {
    const char* name;
    int mode;
    const char* path; // of the stage that loads
};
void PrintTo(const PlayOnCase& c, std::ostream* os) { *os << c.name; }

class PlayOn : public LobbyTest, public ::testing::WithParamInterface<PlayOnCase> {
protected:
    void PrepareSave(SettingsStore& store) override {
        Progress(store, 1, Cleared(12));  // mode 1: 12 of 40
        store.SetInt("UnLockMode_2", 1);  // mode 2: none of 10
        store.SetInt("UnLockMode_4", 1);
        Progress(store, 4, Cleared(5, 2)); // mode 4: all 5
    }
};

TEST_P(PlayOn, StartsAfterTheLastClearedStageAndWrapsAtTheEnd) {
    const PlayOnCase& c = GetParam();
    ReachLobby();
    EXPECT_FALSE(IsActive(kModes + fmt::format("/Mode{}/Lock", c.mode)));
    ASSERT_TRUE(Tap(kModes + fmt::format("/Mode{}/Play", c.mode)));
    ASSERT_TRUE(StepUntil([&] { return Logged(std::string("SetStage _path : ") + c.path); }, 180));
    EXPECT_EQ(StageManager::instance()->CurrentModeNo(), c.mode);
    EXPECT_EQ(SettingsStore::Main().GetInt("LastPlayMode", 0), c.mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayOn,
                         ::testing::Values(PlayOnCase{"TwelveCleared", 1, "Prefab/Stage/Mode_1/Group_2/Stage_13"},
                                           PlayOnCase{"NoneCleared", 2, "Prefab/Stage/Mode_2/Group_1/Stage_1"},
                                           PlayOnCase{"AllCleared", 4, "Prefab/Stage/Mode_4/Group_1/Stage_1"}),
                         [](const auto& info) { return std::string(info.param.name); });

class UnlockByAd : public LobbyTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnlockByAd, TheVideoUnlocksItsMode) {
    const int mode = GetParam();
    ReachLobby();
    const std::string lock = kModes + fmt::format("/Mode{}/Lock", mode);
    ASSERT_TRUE(IsActive(lock));
    ASSERT_TRUE(Tap(lock + "/Unlock"));
    ASSERT_TRUE(StepUntil([&] { return !IsActive(lock); }, 120));
    EXPECT_EQ(SettingsStore::Main().GetInt(fmt::format("UnLockMode_{}", mode), 0), 1);
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("MarloKit", "LogEvent", e));
    EXPECT_EQ(e.Arg("name"), "UnLockMode");
    EXPECT_EQ(e.Arg("ModeNo"), std::to_string(mode));
    // The other mode stays locked.
    EXPECT_TRUE(IsActive(kModes + fmt::format("/Mode{}/Lock", mode == 2 ? 4 : 2)));
}

INSTANTIATE_TEST_SUITE_P(Modes, UnlockByAd, ::testing::Values(2, 4));

// ---- the debug list of test stages -------------------------------------------------------------

class TestStageList : public LobbyTest {};

TEST_F(TestStageList, OnlyInDebugModeWithTheToggleAndPlaysInModeZero) {
    ReachLobby();
    EXPECT_FALSE(IsActive(kLobby + "/TopBar/TestMode"));
    GameManager::instance()->SetDebugMode(true);
    UIManager::instance()->SetDebugBtns();
    EXPECT_FALSE(IsActive(kLobby + "/TopBar/TestMode")); // the toggle is still off
    UIManager::instance()->TestModeOnOff_OnClick();
    ASSERT_TRUE(IsActive(kLobby + "/TopBar/TestMode"));
    ASSERT_TRUE(Tap(kLobby + "/TopBar/TestMode"));
    ASSERT_TRUE(IsActive(kLobby + "/TestStages"));
    auto* tests = Find(kLobby + "/TestStages")->GetComponent<UIStageTestPopup>();
    ASSERT_EQ(tests->ItemStages().size(), static_cast<size_t>(StageManager::instance()->testModeStageCount));
    EXPECT_EQ(tests->ItemStages()[1]->text_StageNo->text, "2");
    ASSERT_TRUE(Tap(tests->ItemStages()[1]->gameObject()));
    EXPECT_FALSE(IsActive(kLobby + "/TestStages"));
    ASSERT_TRUE(StepUntil([] { return Logged("SetStage _path : Prefab/Stage/Mode_Test/Stage_2"); }, 180));
    EXPECT_EQ(StageManager::instance()->CurrentModeNo(), 0);
}

// ---- a phone with a notch ----------------------------------------------------------------------------

// The vertical extent of a UI object on screen (pixels, bottom-left origin).
struct ScreenSpan {
    float bottom, top;
};
ScreenSpan SpanOf(GameObject* go) {
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Canvas::ForceUpdateCanvases();
    const Rect r = rt->rect();
    const Vector2 lo = canvas->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x, r.y, 0)));
    const Vector2 hi = canvas->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x, r.y + r.height, 0)));
    return {std::min(lo.y, hi.y), std::max(lo.y, hi.y)};
}

class NotchedLobby : public LobbyTest {
protected:
    void TearDown() override {
        Screen::SetSafeArea(Rect{0, 0, 0, 0});
        LobbyTest::TearDown();
    }
};

// 120 pixels cut at the top and 100 at the bottom of a 1080 x 1920 screen: every mode card
// stays whole between the top bar and the bottom bar, and the challenge card still opens.
TEST_F(NotchedLobby, EveryModeCardFitsBetweenTheBars) {
    Screen::SetSafeArea(Rect{0, 100, 1080, 1700});
    ReachLobby();
    Step(2);
    const ScreenSpan bar = SpanOf(Find(kLobby + "/BottomBar/Tabs"));
    const ScreenSpan topBar = SpanOf(Find(kLobby + "/TopBar/Settings"));
    for (const char* card : {"Mode1", "Mode2", "Mode4", "Challenge"}) {
        const ScreenSpan c = SpanOf(Find(kModes + "/" + card));
        EXPECT_GE(c.bottom, bar.top - 0.5f) << card << " reaches under the bottom bar";
        EXPECT_LE(c.top, topBar.bottom + 0.5f) << card << " reaches over the top bar";
    }
    ASSERT_TRUE(Tap(kChallenge));
    EXPECT_TRUE(IsActive(kPopup));
    // The tall challenge popup stays under the gold counter, which is drawn over it.
    Step(2);
    const ScreenSpan gold = SpanOf(Find("Canvas/Safe/Gold"));
    const ScreenSpan panel = SpanOf(Find(kPopup + "/Panel"));
    EXPECT_LE(panel.top, gold.bottom + 0.5f) << "the gold counter covers the popup's close button";
    EXPECT_GE(panel.bottom, 100.0f) << "the popup reaches under the safe area";
    ASSERT_TRUE(Tap(kPopup + "/Panel/Close"));
    EXPECT_FALSE(IsActive(kPopup));
}

// A phone taller than the layout's 9:16 (most are): the layout keeps its own width on
// screen and grows in height, so nothing of the lobby is cut off at the sides.
class TallPhoneLobby : public LobbyTest {
protected:
    void BeforeSceneLoads() override {
        LobbyTest::BeforeSceneLoads();
        Screen::SetSize(1080, 2340);
    }
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        LobbyTest::TearDown();
    }
};

TEST_F(TallPhoneLobby, EveryButtonIsWhollyOnScreen) {
    ReachLobby();
    Step(2);
    Canvas::ForceUpdateCanvases();
    int buttons = 0;
    for (Button* b : Find(kLobby)->GetComponentsInChildren<Button>()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        auto* rt = dynamic_cast<RectTransform*>(b->transform());
        Canvas* canvas = b->gameObject()->GetComponentInParent<Canvas>();
        const Rect r = rt->rect();
        const Vector2 lo = canvas->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x, r.y, 0)));
        const Vector2 hi = canvas->WorldToScreenPoint(rt->TransformPoint(Vector3(r.x + r.width, r.y + r.height, 0)));
        EXPECT_GE(std::min(lo.x, hi.x), -0.5f) << b->gameObject()->Path() << " is cut off on the left";
        EXPECT_LE(std::max(lo.x, hi.x), 1080.5f) << b->gameObject()->Path() << " is cut off on the right";
        ++buttons;
    }
    EXPECT_GT(buttons, 8);
}

// The strips a notch leaves outside the safe area show the lobby too: the sky carries on
// above it and the bottom bar's dark below it (they showed the bare clear colour).
TEST_F(NotchedLobby, TheSkyAndTheBottomBarReachTheScreensEdges) {
    Screen::SetSafeArea(Rect{0, 100, 1080, 1700}); // from the bottom left: 120 cut at the top, 100 at the bottom
    ReachLobby();
    Step(2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Instance().ReadPixels(rgba, w, h));
    auto at = [&](int x, int y) { // top-left origin
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 24) return false;
        return true;
    };
    for (int x : {100, w / 2}) {
        // The top strip against the sky just inside the safe area.
        EXPECT_TRUE(near(at(x, 0), at(x, 125))) << "the top strip at x " << x;
        // The bottom strip against the bar's plain part just inside it.
        EXPECT_EQ(at(x, h - 1), at(x, h - 160)) << "the bottom strip at x " << x;
    }
}

// Where no banner covers the screen's bottom (ads removed, a channel without one), the bottom
// bar's dark shows down to the last row, with no strip of the lobby's sky under it.
TEST_F(LobbyTest, TheBottomBarReachesTheScreensBottomEdge) {
    ReachLobby();
    Step(2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Instance().ReadPixels(rgba, w, h));
    ASSERT_EQ(h, Screen::height());
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Below the tabs, the bar is one plain colour; the last row must be that colour.
    const int plain = h - 60;
    for (int x : {10, w / 2, w - 10})
        for (int y : {h - 1, h - 10}) EXPECT_EQ(at(x, y), at(x, plain)) << "x " << x << ", y " << y;
}

// Every label of the mode list fits on its line in both languages: a longer English text
// that wraps onto a second line runs into the title above it.
class LobbyLabels : public LobbyTest, public ::testing::WithParamInterface<const char*> {
protected:
    void BeforeSceneLoads() override {
        LobbyTest::BeforeSceneLoads();
        Localization::SetLanguage(GetParam());
    }
    void TearDown() override {
        Localization::SetLanguage("zh");
        LobbyTest::TearDown();
    }
};

TEST_P(LobbyLabels, EveryLabelOfTheModeListFitsOnItsLine) {
    ReachLobby();
    Step(2);
    Canvas::ForceUpdateCanvases();
    int labels = 0;
    for (::Text* t : Find(kModes)->GetComponentsInChildren<::Text>()) {
        if (!t->gameObject()->activeInHierarchy() || t->text.empty()) continue;
        auto* rt = dynamic_cast<RectTransform*>(t->transform());
        EXPECT_LE(t->layoutPreferredSize(0), rt->rect().width + 0.5f)
            << t->gameObject()->Path() << " \"" << t->text << "\" does not fit on its line";
        ++labels;
    }
    EXPECT_GT(labels, 10);
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyLabels, ::testing::Values("zh", "en"),
                         [](const auto& info) { return std::string(info.param); });

// ---- the back key on the lobby's own panels ---------------------------------------------------------

// The phone's back key closes the lobby panel on top (the stage list goes back to the mode
// list) and only then, with nothing open, offers the exit panel.
struct BackCase {
    const char* name;
    const char* panel;  // under the lobby
    const char* opener; // what the player taps to open it
};
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class LobbyBackKey : public LobbyTest, public ::testing::WithParamInterface<BackCase> {
protected:
    static void Back() {
        Input::InjectKey(KeyCode::Escape, true);
        Step(1);
        Input::InjectKey(KeyCode::Escape, false);
        Step(1);
    }
};

TEST_P(LobbyBackKey, ClosesThePanelBeforeOfferingTheExit) {
    ReachLobby();
    GameManager::instance()->SetDebugMode(true); // for the test list's button
    UIManager::instance()->TestModeOnOff_OnClick();
    ASSERT_TRUE(Tap(kLobby + "/" + GetParam().opener));
    const std::string panel = kLobby + "/" + GetParam().panel;
    ASSERT_TRUE(IsActive(panel));
    Back();
    EXPECT_FALSE(IsActive(panel));
    EXPECT_TRUE(IsActive(kModes));
    EXPECT_FALSE(IsActive("Canvas/ExitPanel"));
    Back();
    EXPECT_TRUE(IsActive("Canvas/ExitPanel"));
}

INSTANTIATE_TEST_SUITE_P(Panels, LobbyBackKey,
                         ::testing::Values(BackCase{"StageList", "StageGroups", "Modes/Mode1/Stages"},
                                           BackCase{"ChallengePopup", "ChallengePopup", "Modes/Challenge"},
                                           BackCase{"TestStages", "TestStages", "TopBar/TestMode"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the challenge ---------------------------------------------------------------------------------

struct ShareCase {
    const char* name;
    const char* states; // null: a first run draws the set
    const char* share;
    int cleared;
};
void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class ChallengeShare : public LobbyTest, public ::testing::WithParamInterface<ShareCase> {
protected:
    void PrepareSave(SettingsStore& store) override {
        LobbyTest::PrepareSave(store);
        if (GetParam().states) ChallengeSet(store, 1, 3, GetParam().states);
    }
};

TEST_P(ChallengeShare, PanelAndPopupShowTheShareAndThePrizeButtonOnlyAtTheEnd) {
    const ShareCase& c = GetParam();
    ReachLobby();
    EXPECT_EQ(Text(kChallenge + "/Share"), c.share);
    EXPECT_EQ(SpriteName(Find(kChallenge)->GetComponent<UIChallengeMode>()->image_Reward), "Player_14"); // a character prize
    ASSERT_TRUE(Tap(kChallenge));
    ASSERT_TRUE(IsActive(kPopup));
    EXPECT_EQ(Text(kPopup + "/Panel/Gauge/Share"), c.share);
    const bool done = c.cleared == 5;
    EXPECT_EQ(IsActive(kPopup + "/Panel/GetReward"), done);
    EXPECT_EQ(IsActive(kPopup + "/Panel/Gauge"), !done);
    const auto& cells = Popup()->ChallengeStages();
    ASSERT_EQ(cells.size(), 5u);
    int marked = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k]->text_No->text, std::to_string(k + 1));
        EXPECT_EQ(cells[k]->StageNo, static_cast<int>(k) + 1);
        marked += cells[k]->complete->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(marked, c.cleared);
}

INSTANTIATE_TEST_SUITE_P(Sets, ChallengeShare,
                         ::testing::Values(ShareCase{"FreshInstall", nullptr, "0%", 0},
                                           ShareCase{"TwoOfFive", "1:1&2:1&3:-1&4:-1&5:-1&", "40%", 2},
                                           ShareCase{"FiveOfFive", "1:1&2:1&3:1&4:1&5:1&", "100%", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

class ChallengeDone : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override {
        LobbyTest::PrepareSave(store);
        ChallengeSet(store, 1, 3, "1:1&2:1&3:1&4:1&5:1&");
    }
};

TEST_F(ChallengeDone, AGoldPrizeIsPaidInTenCoinsAndTheSecondSetFollows) {
    ReachLobby();
    ChallengeModeInfo& info = ModeManager::instance()->challengeModeInfo;
    info.rewardType[0] = ItemType::Gold;
    info.rewardId[0] = 1234;
    ASSERT_TRUE(Tap(kChallenge));
    ASSERT_TRUE(Tap(kPopup + "/Panel/GetReward"));
    std::vector<int> coins;
    for (Item_Drop* d : GameObject::FindObjectsOfType<Item_Drop>())
        if (d->gameObject()->activeSelf()) coins.push_back(d->m_addValue);
    std::sort(coins.begin(), coins.end());
    EXPECT_EQ(coins, (std::vector<int>{123, 123, 123, 123, 123, 123, 123, 123, 123, 127}));
    ASSERT_TRUE(StepUntil([] { return UserDataManager::instance()->Gold() == 1234; }, 300));

    // The second set: table mode 3, group 2, all open; the popup starts again at 0%.
    UserDataManager* user = UserDataManager::instance();
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 2);
    EXPECT_EQ(user->GetChallengeModeInfoList(), (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(Text(kPopup + "/Panel/Gauge/Share"), "0%");
    EXPECT_EQ(Text(kChallenge + "/Share"), "0%");
    EXPECT_FALSE(IsActive(kPopup + "/Panel/GetReward"));
    EXPECT_EQ(Popup()->ChallengeStages()[0]->StageNo, 6);
}

class ChallengeLastSet : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override {
        LobbyTest::PrepareSave(store);
        ChallengeSet(store, 3, 1, "3:1&7:1&12:1&20:1&33:1&");
    }
};

TEST_F(ChallengeLastSet, TheLastPrizeDrawsFiveOpenModeOneStages) {
    ReachLobby();
    const ChallengeModeInfo& info = ModeManager::instance()->challengeModeInfo;
    ASSERT_EQ(info.rewardType.size(), 3u);
    ASSERT_EQ(info.rewardType[2], ItemType::Ch);
    const int prize = info.rewardId[2];
    ASSERT_TRUE(Tap(kChallenge));
    ASSERT_TRUE(Tap(kPopup + "/Panel/GetReward"));
    UserDataManager* user = UserDataManager::instance();
    EXPECT_TRUE(user->IsHaveCh(prize));
    EXPECT_EQ(user->EquipChId(), prize);
    EXPECT_EQ(user->ChallengeRewardTypeNo(), 3);
    EXPECT_EQ(user->ChallengeModeNo(), 1);
    const std::vector<int> drawn = user->GetChallengeModeInfoList();
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 5u);
    for (int stage : drawn) {
        EXPECT_GE(stage, 1);
        EXPECT_LE(stage, 40);
        EXPECT_FALSE(user->IsClearChallengeStage(stage));
    }
    EXPECT_EQ(Text(kChallenge + "/Share"), "0%");
    EXPECT_EQ(Text(kPopup + "/Panel/Gauge/Share"), "0%");
    EXPECT_FALSE(IsActive(kPopup + "/Panel/GetReward"));
    for (const auto& cell : Popup()->ChallengeStages()) EXPECT_FALSE(cell->complete->activeSelf());
}

class ChallengeCells : public LobbyTest {
protected:
    void PrepareSave(SettingsStore& store) override {
        LobbyTest::PrepareSave(store);
        ChallengeSet(store, 3, 1, "2:-1&4:-1&6:-1&8:-1&10:-1&");
    }
};

TEST_F(ChallengeCells, SkippingByAdMarksTheCellClearedAtOnce) {
    ReachLobby();
    ASSERT_TRUE(Tap(kChallenge));
    Item_ChallengeStage* cell = Popup()->ChallengeStages()[1].get();
    ASSERT_TRUE(cell->doubleBtn->activeInHierarchy());
    ASSERT_TRUE(Tap(cell->doubleBtn.get()));
    EXPECT_TRUE(cell->complete->activeSelf());
    EXPECT_TRUE(UserDataManager::instance()->IsClearChallengeStage(4));
    EXPECT_EQ(Text(kPopup + "/Panel/Gauge/Share"), "20%");
    EXPECT_EQ(Text(kChallenge + "/Share"), "20%");
    EXPECT_EQ(SettingsStore::Main().GetString("ChallengeModeInfo", ""), "2:-1&4:1&6:-1&8:-1&10:-1&");
}

TEST_F(ChallengeCells, AStageIsPlayedWithOneLaunchAndLeavingReopensThePopup) {
    ReachLobby();
    ASSERT_TRUE(Tap(kChallenge));
    ASSERT_TRUE(Tap(Popup()->ChallengeStages()[0]->gameObject()->transform()->Find("Play")->gameObject()));
    EXPECT_FALSE(IsActive(kPopup));
    ASSERT_TRUE(StepUntil([] { return Logged("SetStage _path : Prefab/Stage/Mode_1/Group_1/Stage_2"); }, 180));
    ASSERT_TRUE(StepUntil([] { return StageManager::instance()->StagePlay() && !IsActive("Canvas/Loading"); }, 300));
    StageManager* sm = StageManager::instance();
    EXPECT_EQ(sm->CurrentModeNo(), 3);
    EXPECT_EQ(sm->MissileCount(), 1);
    EXPECT_EQ(SettingsStore::Main().GetInt("LastPlayMode", 0), 3);

    ASSERT_TRUE(Tap("Canvas/Safe/Play/Exit"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kLobby) && !IsActive("Canvas/Loading"); }, 120));
    EXPECT_TRUE(IsActive(kPopup));
    EXPECT_TRUE(IsActive(kModes));
    EXPECT_EQ(Lobby()->GotoMode(), 0);
}

} // namespace
