// Pictures of the collection screens for people to look at: both inventory tabs with a fresh
// and a rich save, the shop, the skin offer, the drill refill popup, and stages played with
// three characters and three punches. Runs only when FISTLINE_SHOTS names a folder:
//   FISTLINE_SHOTS=/tmp/shots build/tests/game_tests --gtest_filter='ShopShots*'
#include "ShopFixture.h"

#include "meta/SkinPanel.h"
#include "services/UiAdPresenter.h"

#include <ostream>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace shop_test;

std::string ShotDir() {
    const char* dir = std::getenv("FISTLINE_SHOTS");
    return dir ? dir : "";
}

// A shop fixture that takes pictures (and skips without a folder for them).
template <typename Base> class Shots : public Base {
protected:
    void SetUp() override {
        if (ShotDir().empty()) GTEST_SKIP() << "FISTLINE_SHOTS is not set";
        std::filesystem::create_directories(ShotDir());
        Base::SetUp();
    }
    static void Shot(const std::string& name) {
        Base::Step(1);
        EXPECT_TRUE(Base::Screenshot(ShotDir() + "/" + name + ".png"));
    }
};

class ShopShotsFresh : public Shots<Shop> {
protected:
    StartSave Save() const override { return StartSave{120}; }
};

// Owns a few of each, the reward bar completed two more (with badges), rich in gold.
class ShopShotsRich : public Shots<StoreShop> {
protected:
    StartSave Save() const override {
        StartSave s;
        s.gold = 12580;
        s.chs = {3, 5, 7};
        s.punches = {3, 4, 6};
        s.chMax = {2};
        s.chNoti = {2};
        s.punchMax = {7};
        s.punchNoti = {7};
        s.equipCh = 7;
        s.equipPunch = 6;
        return s;
    }
};

TEST_F(ShopShotsFresh, BothTabs) {
    ASSERT_TRUE(LobbyUp());
    StepSeconds(0.5f);
    Shot("lobby_fresh");
    ASSERT_TRUE(OpenTab(ItemType::Ch));
    StepSeconds(0.3f);
    Shot("inventory_characters_fresh");
    ASSERT_TRUE(OpenTab(ItemType::Punch));
    StepSeconds(0.3f);
    Shot("inventory_punches_fresh");
}

TEST_F(ShopShotsRich, BothTabsTheShopAndTheBadges) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(StoreReady());
    StepSeconds(0.5f);
    Shot("lobby_rich_badges");
    ASSERT_TRUE(OpenTab(ItemType::Ch));
    StepSeconds(0.3f);
    Shot("inventory_characters_rich");
    ASSERT_TRUE(OpenTab(ItemType::Punch));
    StepSeconds(0.3f);
    Shot("inventory_punches_rich");
    ASSERT_TRUE(Tap(std::string(kTabs) + "/Shop"));
    StepSeconds(0.4f);
    Shot("shop_popup");
    // The store's confirmation as a window run shows it.
    Services::SetAdPresenter(std::make_shared<UiAdPresenter>());
    ASSERT_TRUE(Tap(std::string(kShop) + "/Panel/Bundle/Buy"));
    StepSeconds(0.1f);
    Shot("purchase_sheet");
    Services::SetAdPresenter(nullptr);
}

TEST_F(ShopShotsFresh, SkinOfferAndItemPopup) {
    ASSERT_TRUE(LobbyUp());
    UIManager::instance()->StartNum = 3;
    ASSERT_TRUE(PlayFromLobby(1));
    ASSERT_TRUE(StepUntil([] { return IsActive(kSkin); }, 200));
    StepSeconds(0.3f);
    Shot("skin_offer_first");
    ASSERT_TRUE(Tap(std::string(kSkin) + "/Panel/Get"));
    StepSeconds(0.5f);
    Shot("stage_after_first_offer");
    Find("Canvas/Safe/Play/ItemPopup")->SetActive(true);
    StepSeconds(0.4f);
    Shot("item_popup");
    Find("Canvas/Safe/Play/ItemPopup")->SetActive(false);
    SettingsStore::Main().SetInt(SkinPanel::kFirstShowKey, 1);
    Find(kSkin)->SetActive(true);
    StepSeconds(2.2f);
    Shot("skin_offer_later");
}

// A stage with the character and punch equipped, a fist on its way out.
struct Outfit {
    int ch, punch;
};
void PrintTo(const Outfit& c, std::ostream* os) { *os << "character " << c.ch << ", punch " << c.punch; }
class ShopShotsStage : public Shots<Shop>, public ::testing::WithParamInterface<Outfit> {
protected:
    StartSave Save() const override {
        StartSave s;
        s.chs = {GetParam().ch};
        s.punches = {GetParam().punch};
        s.equipCh = GetParam().ch;
        s.equipPunch = GetParam().punch;
        return s;
    }
};

TEST_P(ShopShotsStage, EquippedItemsInPlay) {
    ASSERT_TRUE(LobbyUp());
    ASSERT_TRUE(PlayFromLobby(1));
    StepSeconds(0.5f);
    const std::string name = "stage_ch" + std::to_string(GetParam().ch) + "_punch" + std::to_string(GetParam().punch);
    Shot(name);
    ASSERT_TRUE(GameManager::instance()->GetPlayer()->LaunchJoystick(-75));
    StepSeconds(0.25f);
    Shot(name + "_launched");
}

INSTANTIATE_TEST_SUITE_P(Outfits, ShopShotsStage,
                         ::testing::Values(Outfit{3, 4}, Outfit{5, 6}, Outfit{9, 9}),
                         [](const auto& info) { return "Ch" + std::to_string(info.param.ch) + "Punch" + std::to_string(info.param.punch); });

} // namespace
