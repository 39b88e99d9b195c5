// The home base through the real start scene: when it opens, the visitors coming in table
// order at their interval, inviting and turning them away, the buy cells over their slots,
// buying furniture (and one gold short), the camera's borders under drags, pinches and the
// wheel, a sub object won on the reward bar, the next-level button, and the room's walkers and
// door.
#include "HomeBaseFixture.h"

#include "data/UIClearRewardInfo.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/BaseCharacter.h"
#include "meta/BaseDoor.h"
#include "engine/scene/Layers.h"
#include "meta/BaseItem.h"
#include "meta/BaseMainItem.h"
#include "meta/Item_BaseSubObject.h"
#include "meta/UIInviteCharacterPopup.h"
#include "services/ServiceLog.h"

#include <ostream>
#include <cmath>
#include <fstream>
#include <string>

namespace {

using namespace home_base;
using namespace result_flow;

const std::vector<int> kEveryVisitor = {1, 2, 3, 4, 5};

BaseCharacter* Walker(GameObject* go) { return go ? go->GetComponent<BaseCharacter>() : nullptr; }
// The "BuyItem" events the publisher kit received since the log was last cleared.
std::vector<ServiceEvent> Purchases() {
    std::vector<ServiceEvent> out;
    for (const ServiceEvent& e : ServiceLog::Recent())
        if (e.service == "MarloKit" && e.call == "LogEvent" && e.Arg("name") == "BuyItem") out.push_back(e);
    return out;
}

// ---- when the base opens -----------------------------------------------------------------

struct UnlockCase {
    const char* name;
    int lastCleared;
    bool byAd;
    bool open;
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class BaseUnlock : public HomeBase, public ::testing::WithParamInterface<UnlockCase> {
    BaseSave Save() const override {
        return {.lastCleared = GetParam().lastCleared, .unlockByAd = GetParam().byAd, .visitors = kEveryVisitor};
    }
};

TEST_P(BaseUnlock, OpensFromTheSetStageOfModeOneOrThroughTheLobbysAd) {
    const UnlockCase& c = GetParam();
    ASSERT_EQ(Base()->UnlockLv(), 20);
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(Base()->Unlock(), c.open);
    EXPECT_EQ(IsActive(std::string(kLobbyBase) + "/Lock"), !c.open) << "the lobby's lock cover";
    UIManager::instance()->UiLobby()->BaseRoom_OnClick();
    EXPECT_EQ(WaitForRoom(60), c.open);
    EXPECT_FALSE(Base()->IsNewOpen()) << "open since start-up (or not open): no unlock popup is due";
}

INSTANTIATE_TEST_SUITE_P(Progress, BaseUnlock,
                         ::testing::Values(UnlockCase{"OneStageShort", 19, false, false},
                                           UnlockCase{"AtTheStage", 20, false, true},
                                           UnlockCase{"OneShortButUnlockedByAd", 19, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class LockedBase : public HomeBase {
    BaseSave Save() const override { return {.lastCleared = 5, .unlockByAd = false, .visitors = kEveryVisitor}; }
};

TEST_F(LockedBase, TheLobbysLockedTabUnlocksForItsAdAndEntersTheRoom) {
    ASSERT_TRUE(WaitForLobby());
    ASSERT_FALSE(Base()->Unlock());
    ASSERT_TRUE(Tap(std::string(kLobbyBase) + "/Lock"));
    ASSERT_TRUE(WaitForRoom());
    EXPECT_EQ(StoredInt("unLockBase"), 1);
    EXPECT_FALSE(Base()->IsNewOpen()) << "opened by the ad: no unlock popup after later clears";
    EXPECT_FALSE(IsActive(kInvite)) << "from the lobby nobody comes";
}

// Progress opens the base during the run: the clear of stage 20 shows the unlock popup once.
struct UnlockPopupCase {
    const char* name;
    int rvStep;
    bool byAd;      // the ad button, else the close button
    bool entersRoom;
    int goldGained;
};
void PrintTo(const UnlockPopupCase& c, std::ostream* os) { *os << c.name; }

class UnlockPopup : public HomeBase, public ::testing::WithParamInterface<UnlockPopupCase> {
protected:
    BaseSave Save() const override {
        return {.lastCleared = 19, .unlockByAd = false, .visitors = kEveryVisitor, .rvStep = GetParam().rvStep};
    }
    static bool ClearAndGoOn() {
        if (!ClearByPlay() || !ChainThrough()) return false;
        return Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next");
    }
};

TEST_P(UnlockPopup, AppearsOnceAfterTheClearThatOpensTheBase) {
    const UnlockPopupCase& c = GetParam();
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 20);
    ASSERT_FALSE(Base()->Unlock());
    ASSERT_TRUE(ClearAndGoOn());
    ASSERT_TRUE(StepUntil([] { return IsActive(kUnlockPopup); }, 60));
    StepSeconds(0.4f); // its opening clip shows the gold
    EXPECT_EQ(Text(std::string(kUnlockPopup) + "/Panel/Bonus/Gold/Value"), "300");
    const int gold = User()->Gold();
    ASSERT_TRUE(Tap(std::string(kUnlockPopup) + (c.byAd ? "/Panel/Play" : "/Panel/Later")));
    if (c.entersRoom) {
        ASSERT_TRUE(WaitForRoom());
        EXPECT_FALSE(IsActive(kInvite));
        EXPECT_EQ(Base()->PrevMode(), 0);
        StepSeconds(0.3f);
        EXPECT_EQ(SM()->CurrentStage(), nullptr) << "the finished stage does not stay behind the room";
    } else {
        ASSERT_TRUE(WaitForPlay());
        EXPECT_EQ(SM()->CurrentStageNo(), 21);
        EXPECT_FALSE(InRoom());
    }
    EXPECT_EQ(User()->Gold() - gold, c.goldGained);
    EXPECT_EQ(StoredGold(), gold + c.goldGained);
    if (!c.entersRoom) {
        // The next clear shows no popup again.
        ASSERT_TRUE(ClearAndGoOn());
        ASSERT_TRUE(WaitForPlay());
        EXPECT_EQ(SM()->CurrentStageNo(), 22);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, UnlockPopup,
                         ::testing::Values(UnlockPopupCase{"AdPaysAndEnters", 1, true, true, 300},
                                           UnlockPopupCase{"CloseGoesOn", 2, false, false, 0},
                                           UnlockPopupCase{"CloseEntersInStepVariantOne", 1, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- visitors ------------------------------------------------------------------------------

struct IntervalCase {
    int rvStep;
    int interval;
};
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << "step variant " << c.rvStep << ", a visitor every " << c.interval; }

class VisitorInterval : public HomeBase, public ::testing::WithParamInterface<IntervalCase> {
    BaseSave Save() const override { return {.visitors = kEveryVisitor, .rvStep = GetParam().rvStep}; }
};

TEST_P(VisitorInterval, FollowsTheStepExperiment) {
    ASSERT_TRUE(WaitForLobby());
    ASSERT_TRUE(WaitForConfig());
    EXPECT_EQ(Base()->VisitorPopupInterval(), GetParam().interval);
}

INSTANTIATE_TEST_SUITE_P(Variants, VisitorInterval, ::testing::Values(IntervalCase{1, 5}, IntervalCase{2, 3}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.rvStep); });

// Visitor 2 has joined already; the others come in table order at start-up and after every
// fifth clear, and turning one away leaves the player where the visit began.
class VisitorOrder : public HomeBase {
    BaseSave Save() const override { return {.lastCleared = 4, .visitors = {2}}; }
};

TEST_F(VisitorOrder, ArriveInTableOrderSkippingTheInvitedOnEveryFifthClear) {
    // Start-up: visitor 1 at the door, the camera locked on it.
    ASSERT_TRUE(WaitForInvite());
    EXPECT_EQ(Invite()->VisitorId(), 1);
    EXPECT_NE(PictureName("Canvas/Safe/BaseRoom/Invite/Panel/Visitor").find("Visitor_01"), std::string::npos);
    EXPECT_EQ(Text("Canvas/Safe/BaseRoom/Invite/Panel/Reward/Gold/Value"), "200");
    EXPECT_TRUE(IsActive("Canvas/Safe/BaseRoom/Invite/Panel/Desc1"));
    ASSERT_TRUE(Room()->Visitor(1));
    EXPECT_TRUE(Room()->cameraLock);
    EXPECT_FLOAT_EQ(RoomCamera()->orthographicSize, BaseRoom::kVisitorZoom);
    EXPECT_LT(Vec::Distance(Room()->Visitor(1)->transform()->position(), Room()->visitorTransform->position()), 0.01f);

    // Turned away after start-up: back to the lobby, the visitor gone.
    ASSERT_TRUE(Tap(kTurnAway));
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(Room()->Visitor(1), nullptr);
    EXPECT_EQ(StoredBase().lastVisitorId, 1);

    // Stage 5 is a fifth clear: visitor 3 comes (2 has joined), and the stage is left.
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(SM()->CurrentStageNo(), 5);
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainThrough());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(WaitForInvite());
    EXPECT_EQ(Invite()->VisitorId(), 3);
    EXPECT_FALSE(IsActive("Canvas/Safe/BaseRoom/Invite/Panel/Desc1"));
    EXPECT_TRUE(IsActive("Canvas/Safe/BaseRoom/Invite/Panel/Desc2")) << "the descriptions take turns";
    EXPECT_EQ(Base()->PrevMode(), 2);
    StepSeconds(0.3f);
    EXPECT_EQ(SM()->CurrentStage(), nullptr);

    // Turned away after a clear: the player stays in the room; leaving goes on to stage 6.
    ASSERT_TRUE(Tap(kTurnAway));
    StepSeconds(0.5f);
    EXPECT_TRUE(InRoom());
    EXPECT_FALSE(IsActive(kInvite));
    EXPECT_FALSE(Room()->cameraLock);
    ASSERT_TRUE(Tap(kExit));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 6);
    EXPECT_FALSE(InRoom());
    EXPECT_TRUE(Find("Main Camera")->GetComponent<Camera>()->enabled()) << "the stage camera is back";

    // Stage 6 is no fifth clear: no visit, the next stage follows.
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainThrough());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 7);
    EXPECT_EQ(StoredBase().lastVisitorId, 3);
}

class InvitedVisitor : public HomeBase {
    BaseSave Save() const override { return {.gold = 50}; }
};

TEST_F(InvitedVisitor, StaysWalksAndPaysItsGiftOnce) {
    ASSERT_TRUE(WaitForInvite());
    const Vector3 rig = Room()->Rig()->position();
    Drag({540, 500}, {900, 700}, 10);
    StepSeconds(0.3f);
    EXPECT_LT(Vec::Distance(Room()->Rig()->position(), rig), 0.001f) << "the camera stays on the visitor";

    ASSERT_TRUE(Tap(kInviteButton)); // a test channel grants at once
    EXPECT_FALSE(IsActive(kInvite));
    EXPECT_EQ(StoredGold(), 250);
    EXPECT_EQ(StoredBase().visitorList, std::vector<int>{1});
    EXPECT_EQ(UIManager::instance()->UiLobby()->LobyGotoMode(), 0);
    EXPECT_TRUE(Room()->confettiParticle->gameObject()->activeInHierarchy());
    EXPECT_FALSE(Room()->cameraLock);
    BaseCharacter* visitor = Walker(Room()->Visitor(1));
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->CurState(), BaseCharacterState::Idle);
    EXPECT_EQ(visitor->ReservedState(), BaseCharacterState::Walk);
    ASSERT_TRUE(Invite()->gameObject()); // a late second answer of the ad pays nothing more
    Invite()->InviteCharacter_OnClick();
    EXPECT_EQ(StoredGold(), 250);

    // Two seconds standing, then a walk to a point of the floor.
    StepSeconds(2.1f);
    EXPECT_EQ(visitor->CurState(), BaseCharacterState::Walk);
    const Vector3 from = visitor->transform()->position();
    StepSeconds(0.5f);
    EXPECT_GT(Vec::Distance(visitor->transform()->position(), from), 0.3f) << "on its way";
    EXPECT_TRUE(InRoom()) << "an invited visitor keeps the player in the room";

    // It stays for later visits.
    ASSERT_TRUE(Tap(kExit));
    ASSERT_TRUE(EnterFromLobby());
    EXPECT_EQ(Walker(Room()->Visitor(1)), visitor);
    EXPECT_FALSE(IsActive(kInvite));
}

class BaseBackKey : public HomeBase {
    BaseSave Save() const override { return {.lastCleared = 3}; }
};

// The phone's back key turns the waiting visitor away first (back to the lobby, as the visit
// came at start-up); in the room it leaves as the home button does.
TEST_F(BaseBackKey, TurnsTheVisitorAwayThenLeavesTheRoom) {
    auto back = [] {
        Input::InjectKey(KeyCode::Escape, true);
        Step(1);
        Input::InjectKey(KeyCode::Escape, false);
        Step(1);
    };
    ASSERT_TRUE(WaitForInvite());
    back();
    ASSERT_TRUE(WaitForLobby());
    EXPECT_EQ(Room()->Visitor(1), nullptr);
    ASSERT_TRUE(Tap(kLobbyBase));
    ASSERT_TRUE(WaitForRoom());
    back();
    EXPECT_TRUE(WaitForLobby());
    EXPECT_FALSE(IsActive("Canvas/ExitPanel"));
}

// A stage started from the lobby owns the screen until it is up: a tab tapped while its
// curtain comes down must not open the room, whose own curtain would cut the stage's short
// and leave it loading for good (every way out of the room then refused).
class StageStarting : public HomeBase {
    BaseSave Save() const override { return {.lastCleared = 3, .visitors = kEveryVisitor}; }
};

TEST_F(StageStarting, TheHomeBaseTabWaitsUntilTheStageIsUp) {
    ASSERT_TRUE(WaitForLobby());
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/Modes/Mode1/Play"));
    Step(3);
    ASSERT_TRUE(Tap(kLobbyBase));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_FALSE(InRoom());
    EXPECT_FALSE(SM()->isLoading);
    EXPECT_EQ(SM()->CurrentStageNo(), 4);
}

// ---- the screen's cells -------------------------------------------------------------------

class BaseCells : public HomeBase {
protected:
    BaseSave Save() const override { return {.gold = 600, .visitors = kEveryVisitor}; }
    // Screen pixels between a main cell's centre and where it should float: its slot's point
    // seen by the room's camera, moved by the cell's offset.
    static float MisplacedBy(Item_BaseMainObject* cell) {
        const Vector3 slot = RoomCamera()->WorldToScreenPoint(cell->target->transform()->position());
        const float scale = (DesignToScreen({0, 0}).y - DesignToScreen({0, 100}).y) / 100.0f;
        Vector2 centre;
        if (!ScreenCentreOf(cell->gameObject(), centre)) return 1e9f;
        return Vec::Distance(centre, Vector2(slot) + cell->offset * scale);
    }
};

TEST_F(BaseCells, MainCellsFloatOverTheirSlotsAndFollowTheCamera) {
    ASSERT_TRUE(EnterFromLobby());
    EXPECT_EQ(VisibleMainCells(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int i = 1; i <= 6; ++i) {
        Item_BaseMainObject* cell = MainCell(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->target.get(), Room()->GetBaseItem(BaseItemType::Main, i - 1));
        EXPECT_LT(MisplacedBy(cell), 2.0f) << "cell " << i;
    }
    const Vector3 before = RigLocal();
    Drag({540, 900}, {760, 900}, 12);
    SettleCamera();
    EXPECT_GT(Vec::Distance(RigLocal(), before), 1.0f);
    for (int i = 1; i <= 6; ++i) EXPECT_LT(MisplacedBy(MainCell(i)), 2.0f) << "cell " << i << " after the drag";
}

TEST_F(BaseCells, PurchasesTakeEachPriceOnceAndBringTheNextOffers) {
    ASSERT_TRUE(EnterFromLobby());
    EXPECT_EQ(Screen()->item_baseSubObjects[0]->CurItemIndex(), 1);
    ASSERT_TRUE(Tap(MainCell(1)->buyGold.get()));     // 200
    ASSERT_TRUE(Tap(MainCell(2)->buyGold.get()));     // 400
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(StoredBase().mainObjectList, (std::vector<int>{1, 2}));
    EXPECT_EQ(VisibleMainCells(), (std::vector<int>{3, 4, 5, 6})) << "a bought object's cell is not offered again";
    // The sub row: three offers out of six; buying the first brings the fourth into the row.
    std::vector<int> row;
    for (auto& c : Screen()->item_baseSubObjects) row.push_back(c->CurItemIndex());
    EXPECT_EQ(row, (std::vector<int>{1, 2, 3}));
    User()->AddGold(100);
    ASSERT_TRUE(Tap("Canvas/Safe/BaseRoom/Bottom/Cells/Sub1/BuyOff")); // the look was set with no gold left
    row.clear();
    for (auto& c : Screen()->item_baseSubObjects) row.push_back(c->CurItemIndex());
    EXPECT_EQ(row, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(StoredBase().subObjectList, std::vector<int>{1});
}

// Buying a main or a sub object, with exactly its price or one gold short.
struct BuyCase {
    const char* name;
    BaseItemType kind;
    int index;
    int gold;
    bool bought;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class Buying : public HomeBase, public ::testing::WithParamInterface<BuyCase> {
    BaseSave Save() const override { return {.gold = GetParam().gold, .visitors = kEveryVisitor}; }
};

TEST_P(Buying, FliesToTheSlotBuildsAndTakesTheGoldOrOpensTheGoldError) {
    const BuyCase& c = GetParam();
    ASSERT_TRUE(EnterFromLobby());
    const bool main = c.kind == BaseItemType::Main;
    BaseItem* slot = Room()->GetBaseItem(c.kind, c.index - 1);
    ASSERT_TRUE(slot);
    GameObject* button = nullptr;
    const std::string sub = "Canvas/Safe/BaseRoom/Bottom/Cells/Sub" + std::to_string(c.index);
    if (main) {
        Item_BaseMainObject* cell = MainCell(c.index);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->itemEnable->activeSelf(), c.bought) << "the affordable look";
        EXPECT_EQ(cell->itemDisable->activeSelf(), !c.bought);
        button = cell->buyGold.get();
    } else {
        EXPECT_EQ(IsActive(sub + "/Buy"), c.bought) << "the affordable look";
        EXPECT_EQ(IsActive(sub + "/BuyOff"), !c.bought);
        button = Find(sub + (c.bought ? "/Buy" : "/BuyOff"));
    }
    ServiceLog::ClearRecent();
    ASSERT_TRUE(Tap(button));
    const UserBaseItemData stored = StoredBase();
    const std::vector<int>& list = main ? stored.mainObjectList : stored.subObjectList;
    if (!c.bought) {
        EXPECT_TRUE(IsActive("Canvas/Notices/Gold")) << "the gold error";
        EXPECT_EQ(StoredGold(), c.gold);
        EXPECT_TRUE(list.empty());
        EXPECT_TRUE(Purchases().empty());
        StepSeconds(1.0f);
        EXPECT_EQ(slot->Item(), nullptr);
        EXPECT_EQ(Room()->cameraTarget.get(), nullptr) << "no flight";
        return;
    }
    EXPECT_FALSE(IsActive("Canvas/Notices/Gold"));
    EXPECT_EQ(StoredGold(), 0);
    EXPECT_EQ(list, std::vector<int>{c.index});
    const std::vector<ServiceEvent> bought = Purchases();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].Arg(main ? "BaseMain" : "BaseSub"), std::to_string(c.index));
    // The camera flies there; the object appears on arrival, with its effect.
    EXPECT_EQ(Room()->cameraTarget.get(), slot->gameObject());
    EXPECT_EQ(slot->Item(), nullptr);
    ASSERT_TRUE(StepUntil([slot] { return slot->Item() != nullptr; }, 120));
    EXPECT_LE(Vec::Distance(Room()->Rig()->position(), slot->transform()->position()), BaseRoom::kArriveDistance);
    EXPECT_TRUE(slot->createEffect->activeSelf());
    if (main) {
        EXPECT_FALSE(MainCell(c.index)->gameObject()->activeSelf());
        Step(1);
        EXPECT_EQ(static_cast<BaseMainItem*>(slot)->construction.get(), nullptr) << "the placeholder goes";
    }
}

INSTANTIATE_TEST_SUITE_P(Prices, Buying,
                         ::testing::Values(BuyCase{"MainAtItsPrice", BaseItemType::Main, 2, 400, true},
                                           BuyCase{"MainOneShort", BaseItemType::Main, 2, 399, false},
                                           BuyCase{"SubAtItsPrice", BaseItemType::Sub, 1, 100, true},
                                           BuyCase{"SubOneShort", BaseItemType::Sub, 1, 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the camera's borders -------------------------------------------------------------------

struct DragCase {
    const char* name;
    Vector2 by;      // design pixels, screen y down
    float x, z;      // the border reached (a NaN: not that coordinate)
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class CameraDrag : public HomeBase, public ::testing::WithParamInterface<DragCase> {
    BaseSave Save() const override { return {.visitors = kEveryVisitor}; }
};

// The drag moves the view under the finger: right moves the camera to screen left (x down, z
// up), up moves it back toward the open corner (x and z down).
TEST_P(CameraDrag, MovesTheViewUnderTheFingerUpToTheBorders) {
    const DragCase& c = GetParam();
    ASSERT_TRUE(EnterFromLobby());
    BaseRoom* room = Room();
    for (int k = 0; k < 8; ++k) {
        const Vector2 from = Vector2(540, 960) - c.by * 0.5f;
        Drag(from, from + c.by, 10);
        Step(2);
        const Vector3 local = RigLocal();
        const Vector3 target = room->cameraTargetPosition - room->Rig()->parent()->position();
        for (const Vector3& p : {local, target}) {
            EXPECT_GE(p.x, room->minBorderX - 1e-3f);
            EXPECT_LE(p.x, room->maxBorderX + 1e-3f);
            EXPECT_GE(p.z, room->minBorderZ - 1e-3f);
            EXPECT_LE(p.z, room->maxBorderZ + 1e-3f);
        }
    }
    SettleCamera();
    const Vector3 local = RigLocal();
    if (!std::isnan(c.x)) {
        EXPECT_NEAR(local.x, c.x, 0.01f);
    }
    if (!std::isnan(c.z)) {
        EXPECT_NEAR(local.z, c.z, 0.01f);
    }
}

constexpr float kNone = NAN;
INSTANTIATE_TEST_SUITE_P(Directions, CameraDrag,
                         ::testing::Values(DragCase{"Right", {500, 0}, 6, 24}, DragCase{"Left", {-500, 0}, 24, 6},
                                           DragCase{"Up", {0, -500}, 6, 6}, DragCase{"Down", {0, 500}, 24, 24},
                                           DragCase{"Diagonal", {400, -400}, 6, kNone}),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraZoom : public HomeBase {
protected:
    BaseSave Save() const override { return {.visitors = kEveryVisitor}; }
    // Two fingers from `gap` to `gap + by` apart, across the middle of the screen.
    static void Pinch(float gap, float by) {
        auto at = [](float half) {
            return std::pair{DesignToScreen({540 - half, 960}), DesignToScreen({540 + half, 960})};
        };
        auto [a, b] = at(gap / 2);
        Input::InjectTouchDown(0, a);
        Input::InjectTouchDown(1, b);
        Step(1);
        for (int f = 1; f <= 10; ++f) {
            auto [p, q] = at((gap + by * f / 10.0f) / 2);
            Input::InjectTouchMove(0, p);
            Input::InjectTouchMove(1, q);
            Step(1);
        }
        auto [p, q] = at((gap + by) / 2);
        Input::InjectTouchUp(0, p);
        Input::InjectTouchUp(1, q);
        Step(2);
    }
};

TEST_F(CameraZoom, PinchAndWheelStayWithinTheZoomLimits) {
    ASSERT_TRUE(EnterFromLobby());
    BaseRoom* room = Room();
    const float start = room->cameraTargetZoom;
    Pinch(200, 120); // spread: in
    EXPECT_NEAR(room->cameraTargetZoom, start - 12, 0.5f) << "a tenth of the spread";
    Pinch(200, 60); // a new pinch measures from its own first touch, not the last one's end
    EXPECT_NEAR(room->cameraTargetZoom, start - 18, 0.5f);
    const Vector3 rig = RigLocal();
    for (int k = 0; k < 4; ++k) Pinch(100, 500);
    EXPECT_FLOAT_EQ(room->cameraTargetZoom, room->minZoom);
    SettleCamera();
    EXPECT_NEAR(RoomCamera()->orthographicSize, room->minZoom, 0.01f);
    EXPECT_LT(Vec::Distance(RigLocal(), rig), 0.01f) << "a pinch does not pan";
    for (int k = 0; k < 4; ++k) Pinch(700, -600); // together: out
    EXPECT_FLOAT_EQ(room->cameraTargetZoom, room->maxZoom);
    // The wheel of a window's mouse: a notch forward zooms in.
    Input::InjectScroll({0, 1});
    Step(1);
    EXPECT_FLOAT_EQ(room->cameraTargetZoom, room->maxZoom - room->wheelZoomStep);
    for (int k = 0; k < 30; ++k) {
        Input::InjectScroll({0, 1});
        Step(1);
    }
    EXPECT_FLOAT_EQ(room->cameraTargetZoom, room->minZoom);
}

// ---- a sub object won on the reward bar ------------------------------------------------------

// The bar one step short of full and its next item sub object 1 (the character and punch
// before it are owned); every visitor has joined.
class SubObjectPrize : public HomeBase {
    BaseSave Save() const override { return {.visitors = kEveryVisitor, .chars = {2}, .punches = {2}}; }
    void BeforeSceneLoads() override {
        HomeBase::BeforeSceneLoads();
        UserRewardStepData r;
        r.currentStep = 2;
        SettingsStore::Main().SetString("GameRewardData", SaveSlot::Encode(r));
    }
};

TEST_F(SubObjectPrize, EntersTheBaseWhereTheCameraFliesToItAndTheResultDoesNotComeBack) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_EQ(User()->GetRewardIndex(), 3);
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(StepUntil([] { return IsActive(kReward); }, 300));
    UIClearRewardInfo* panel = Find(kReward)->GetComponent<UIClearRewardInfo>();
    ASSERT_TRUE(StepUntil([panel] { return !panel->image_BaseSubItemBg->gameObject()->activeSelf(); }, 120));
    ASSERT_TRUE(Tap("Canvas/Safe/Play/RewardInfo/Panel/Get"));
    ASSERT_TRUE(WaitForRoom());
    EXPECT_EQ(Base()->PrevMode(), 2);
    EXPECT_EQ(Base()->GetSubItem(), 0) << "consumed by the entry";
    EXPECT_EQ(StoredBase().subObjectList, std::vector<int>{1});
    EXPECT_FALSE(IsActive(kInvite)) << "the prize comes instead of a visitor";
    BaseItem* slot = Room()->GetBaseItem(BaseItemType::Sub, 0);
    ASSERT_TRUE(StepUntil([slot] { return Room()->cameraTarget.get() == slot->gameObject(); }, 60)) << "after half a second";
    ASSERT_TRUE(StepUntil([slot] { return slot->createEffect->activeSelf(); }, 120));
    EXPECT_TRUE(slot->Item());
    StepSeconds(2.0f);
    EXPECT_TRUE(InRoom());
    EXPECT_FALSE(IsActive(kPlay)) << "the result screen does not come back";
    EXPECT_EQ(SM()->CurrentStage(), nullptr);
    // Leaving the room goes on to the next stage.
    ASSERT_TRUE(Tap(kExit));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentStageNo(), 3);
}

// ---- the next-level button ------------------------------------------------------------------

struct NextLevelCase {
    const char* name;
    int lastCleared;  // 0: every stage of mode 1
    bool modeTwoOpen;
    int mode, stage;
};
void PrintTo(const NextLevelCase& c, std::ostream* os) { *os << c.name; }

// Rows of mode 1 in the shipped stage table (read before the game loads it).
int ShippedModeOneStages() {
    std::ifstream in(Resources::DefaultRoot() + "/Table/Table_Stage.csv", std::ios::binary);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("1,", 0) == 0) ++count;
    return count;
}

class NextLevel : public HomeBase, public ::testing::WithParamInterface<NextLevelCase> {
    BaseSave Save() const override {
        const int cleared = GetParam().lastCleared ? GetParam().lastCleared : ShippedModeOneStages();
        return {.lastCleared = cleared, .visitors = kEveryVisitor};
    }
    void BeforeSceneLoads() override {
        HomeBase::BeforeSceneLoads();
        if (GetParam().modeTwoOpen) SettingsStore::Main().SetInt("UnLockMode_2", 1);
    }
};

TEST_P(NextLevel, PlaysOnAndMovesToTheNextModeOnlyWhenItIsOpen) {
    const NextLevelCase& c = GetParam();
    ASSERT_TRUE(EnterFromLobby());
    ASSERT_TRUE(Tap(kNextLevel));
    ASSERT_TRUE(Tap(kNextLevel)) << "a second tap while leaving";
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(SM()->CurrentModeNo(), c.mode);
    EXPECT_EQ(SM()->CurrentStageNo(), c.stage);
    EXPECT_FALSE(InRoom());
}

INSTANTIATE_TEST_SUITE_P(Modes, NextLevel,
                         ::testing::Values(NextLevelCase{"StageAfterTheLastCleared", 7, true, 1, 8},
                                           NextLevelCase{"LastStageWithTheNextModeOpen", 0, true, 2, 1},
                                           NextLevelCase{"LastStageWithTheNextModeLocked", 0, false, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the room itself -------------------------------------------------------------------------

class RoomContents : public HomeBase {
    BaseSave Save() const override {
        return {.mains = {3}, .subs = {6}, .visitors = kEveryVisitor, .chars = {4}, .punches = {3}};
    }
};

TEST_F(RoomContents, ShowsWhatIsOwnedStartersAndEveryoneOnce) {
    ASSERT_TRUE(EnterFromLobby());
    BaseRoom* room = Room();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(room->GetBaseItem(BaseItemType::Main, i)->Item() != nullptr, i == 2) << "main " << i + 1;
        EXPECT_EQ(room->GetBaseItem(BaseItemType::Sub, i)->Item() != nullptr, i == 5) << "sub " << i + 1;
    }
    // Punch 1 is the starter: on its stand though not owned; 3 is owned; 2 is neither.
    auto stand = [room](int i) { return room->punchObjects[static_cast<size_t>(i)]->Item(); };
    EXPECT_TRUE(stand(0));
    EXPECT_FALSE(stand(1));
    EXPECT_TRUE(stand(2));
    EXPECT_EQ(room->GetBaseItem(BaseItemType::Punch, 0), nullptr);
    EXPECT_EQ(room->Characters().size(), 2u) << "the starter and character 4";
    EXPECT_TRUE(room->Character(1) && room->Character(4));
    EXPECT_EQ(room->Visitors().size(), 5u);
    for (auto& [id, go] : room->Characters()) {
        EXPECT_EQ(go->layer, Layers::BaseRoom);
        EXPECT_EQ(go->GetComponent<Player>(), nullptr) << "the stage behaviour is gone";
    }
    // Leaving and coming back makes nobody twice.
    GameObject* starter = room->Character(1);
    ASSERT_TRUE(Tap(kExit));
    ASSERT_TRUE(EnterFromLobby());
    EXPECT_EQ(room->Character(1), starter);
    EXPECT_EQ(room->Characters().size(), 2u);
    EXPECT_EQ(static_cast<int>(room->Characters().size() + room->Visitors().size()), room->characterTransform->childCount());
}

TEST_F(RoomContents, AWalkerThatCannotReachItsPointGivesUpAfterAHundredSeconds) {
    ASSERT_TRUE(EnterFromLobby());
    BaseCharacter* walker = Walker(Room()->Character(1));
    ASSERT_TRUE(walker);
    walker->speed = 0;
    walker->SetState(BaseCharacterState::Walk, BaseCharacterState::Idle, 0);
    EXPECT_FLOAT_EQ(walker->CurTime(), BaseCharacter::kWalkTimeout);
    StepSeconds(99.0f);
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Walk);
    StepSeconds(1.1f);
    EXPECT_EQ(walker->CurState(), BaseCharacterState::Idle) << "the reserved state follows";
}

TEST_F(RoomContents, TheDoorStaysOpenUntilEveryoneHasLeftItsDoorway) {
    ASSERT_TRUE(EnterFromLobby());
    BaseDoor* door = Room()->gameObject()->GetComponentInChildren<BaseDoor>();
    ASSERT_TRUE(door);
    door->watched.reset(); // only what this test puts in the doorway
    GameObject* a = Room()->Character(1);
    GameObject* b = Room()->Character(4);
    door->ObjectEntered(a);
    door->ObjectEntered(b);
    door->ObjectEntered(a);
    EXPECT_EQ(door->InsideCount(), 2);
    door->ObjectLeft(a);
    EXPECT_TRUE(door->OpenState());
    StepSeconds(1.5f);
    EXPECT_EQ(door->leftDoor->localPosition(), door->openLeftDoorPosition);
    door->ObjectLeft(b);
    EXPECT_FALSE(door->OpenState());
    StepSeconds(1.5f);
    EXPECT_EQ(door->leftDoor->localPosition(), door->closeLeftDoorPosition);
    EXPECT_EQ(door->rightDoor->localPosition(), door->closeRightDoorPosition);
}

// ---- content --------------------------------------------------------------------------------

class BaseContent : public HomeBase {
    BaseSave Save() const override { return {.visitors = kEveryVisitor}; }
};

// Every row of the base tables has what the room and the screens load for it.
TEST_F(BaseContent, EveryBaseItemAndVisitorHasItsPicturesAndPrefab) {
    ASSERT_TRUE(WaitForLobby());
    TableManager* tables = TableManager::instance();
    int rows = 0;
    for (const auto& [kind, items] : tables->BaseItemInfoList())
        for (const auto& [index, row] : items) {
            const bool main = kind == BaseItemType::Main;
            ASSERT_TRUE(main || kind == BaseItemType::Sub);
            EXPECT_TRUE(Resources::Load<Sprite>(std::string(main ? "Image/MainObject/" : "Image/SubObject/") + row.image))
                << row.image;
            EXPECT_TRUE(Resources::Load<PrefabAsset>(std::string(main ? "Prefab/Base/MainObject/" : "Prefab/Base/SubObject/") +
                                                     row.name))
                << row.name;
            ++rows;
        }
    for (const TableVisitorInfo& v : tables->VisitorInfoList()) {
        EXPECT_TRUE(Resources::Load<Sprite>("Image/Visitor/" + v.image)) << v.image;
        EXPECT_TRUE(Resources::Load<PrefabAsset>("Prefab/Character/Visitor/" + v.name)) << v.name;
        ++rows;
    }
    EXPECT_EQ(rows, 17);
    EXPECT_EQ(Room(), nullptr) << "nothing made the room yet";
    // Every slot of the room has its row: what the lists can ever hold has a place.
    ASSERT_TRUE(Tap(kLobbyBase));
    ASSERT_TRUE(WaitForRoom());
    EXPECT_EQ(Room()->mainObjects.size(), tables->BaseItemInfoList().find(BaseItemType::Main)->size());
    EXPECT_EQ(Room()->subObjects.size(), tables->BaseItemInfoList().find(BaseItemType::Sub)->size());
    EXPECT_EQ(Room()->punchObjects.size(), tables->PunchInfoList().size());
}

} // namespace
