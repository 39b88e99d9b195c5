// Pictures of the home base for people to look at: the empty room, the room furnished with
// its visitors walking, the screen's cells, the invitation and the unlock popup, taken
// headless through the real start scene. Runs only when FISTLINE_SHOTS names a folder:
//   FISTLINE_SHOTS=/tmp/shots build/tests/game_tests --gtest_filter='HomeBaseShots*'
#include "HomeBaseFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace home_base;

std::string ShotDir() {
    const char* dir = std::getenv("FISTLINE_SHOTS");
    return dir ? dir : "";
}

class HomeBaseShots : public HomeBase {
protected:
    void SetUp() override {
        if (ShotDir().empty()) GTEST_SKIP() << "FISTLINE_SHOTS is not set";
        std::filesystem::create_directories(ShotDir());
        HomeBase::SetUp();
    }
    static void Shot(const std::string& name) {
        Step(1);
        EXPECT_TRUE(Screenshot(ShotDir() + "/" + name + ".png"));
    }
};

// Nothing bought, nobody invited: the starters walk in an empty room; a visitor comes.
class HomeBaseShotsEmpty : public HomeBaseShots {
    BaseSave Save() const override { return {.gold = 450}; }
};

TEST_F(HomeBaseShotsEmpty, EmptyRoomCellsAndInvitation) {
    ASSERT_TRUE(WaitForInvite());
    StepSeconds(0.5f);
    Shot("base_invite");
    ASSERT_TRUE(Tap(kTurnAway));
    ASSERT_TRUE(EnterFromLobby());
    StepSeconds(1.0f);
    Shot("base_empty_room_cells");
}

// Everything bought, every visitor invited, every character and punch owned.
class HomeBaseShotsFull : public HomeBaseShots {
    BaseSave Save() const override {
        return {.gold = 12000, .mains = {1, 2, 3, 4, 5, 6}, .subs = {1, 2, 3, 4, 5, 6}, .visitors = {1, 2, 3, 4, 5},
                .chars = {2, 3, 4, 5, 6, 7, 8, 9}, .punches = {2, 3, 4, 5, 6, 7, 8, 9}};
    }
};

TEST_F(HomeBaseShotsFull, FurnishedRoomWithVisitors) {
    ASSERT_TRUE(EnterFromLobby());
    StepSeconds(3.0f);
    Shot("base_furnished");
    StepSeconds(4.0f);
    Shot("base_furnished_later");
}

// Stage 20 cleared by play opens the base: the unlock popup over the result.
class HomeBaseShotsUnlock : public HomeBaseShots {
    BaseSave Save() const override { return {.lastCleared = 19, .unlockByAd = false}; }
};

TEST_F(HomeBaseShotsUnlock, UnlockPopup) {
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(ClearByPlay());
    ASSERT_TRUE(ChainThrough());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/ResultClear/Panel/NextOld/Next"));
    ASSERT_TRUE(StepUntil([] { return IsActive(kUnlockPopup); }, 60));
    StepSeconds(0.5f);
    Shot("base_unlock_popup");
}

} // namespace
