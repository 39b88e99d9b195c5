// The settings and rating popups through the real start scene: the two switches, what
// they do at once and after a restart, the debug tap counter on the title, the social
// pages, and the rating popup's answers.
#include "ResultFlowFixture.h"

#include "app/Boot.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "meta/KavoManager.h"

namespace {

using namespace result_flow;

const char* kSettings = "Canvas/Safe/Popups/Settings";

class SettingsPopup : public ResultFlow {
protected:
    // The saved progress must exist before the scene loads, because a returning player starts in
    // the lobby, where the settings button is. A fresh install goes straight into stage 1.
    void BeforeSceneLoads() override { PrepareReturningPlayer(1); }
    // Through the lobby's settings button.
    static bool OpenSettings() {
        // Gives up after 200 steps and returns false, so that the calling test stops at its
        // assertion instead of tapping on a missing button.
        if (!StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200)) return false;
        Step(2);
        if (!Tap("Canvas/Safe/Lobby/TopBar/Settings")) return false;
        Step(1);
        return IsActive(kSettings);
    }
    // The game quits and starts again on the same data folder.
    static bool Restart() {
        // The order matters: the running game is reset first, then the store is closed and opened
        // again from the same file, and the scene loads last. What the new scene reads therefore
        // comes from disk and not from memory.
        std::string db = (dataDir() / "settings.db").string();
        Boot::ResetForNextRun();
        SettingsStore::Main().Close();
        if (!SettingsStore::Main().Open(db)) return false;
        if (!Prefab::LoadScene(options().scene)) return false;
        return StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200);
    }
    // Looks the source up anew at each call. After a restart the manager belongs to the new scene,
    // and a pointer kept from before would refer to the old one.
    static AudioSource* Music() { return KavoManager::instance->m_bGM.get(); }
};

TEST_F(SettingsPopup, BothSwitchesActAtOnceAndSurviveARestart) {
    ASSERT_TRUE(OpenSettings());
    // Both preconditions matter: if the sound were already off, the tap below would switch it on
    // and the test would check the opposite.
    ASSERT_TRUE(IsActive("Canvas/Safe/Popups/Settings/Panel/Sound/Box/Check"));
    ASSERT_TRUE(Music()->isActiveAndEnabled());
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Sound/Box"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Vibrate/Box"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Popups/Settings/Panel/Sound/Box/Check"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Popups/Settings/Panel/Vibrate/Box/Check"));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_EQ(StoredInt("Sound"), 0);
    EXPECT_EQ(StoredInt("Vibration"), 0);

    ASSERT_TRUE(Restart());
    // The stored 0 must be applied during start-up, before the popup has been opened.
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Music()->isActiveAndEnabled()) << "no music when the sound is off";
    // The popup is switched on directly here; the route through the lobby button has been covered
    // above.
    Find(kSettings)->SetActive(true);
    Step(2);
    EXPECT_FALSE(IsActive("Canvas/Safe/Popups/Settings/Panel/Sound/Box/Check"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Popups/Settings/Panel/Vibrate/Box/Check"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Sound/Box"));
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Switching the sound back on must start the music in the new scene, although it did not play
    // there from the beginning.
    EXPECT_TRUE(Music()->isPlaying());
}

struct TitleTaps {
    int taps;
    bool debug;
    // GoogleTest finds this function through the type and uses it to describe a failed case, for
    // example as "7 taps" instead of raw bytes.
    friend void PrintTo(const TitleTaps& c, std::ostream* os) { *os << c.taps << " taps"; }
};

class SettingsTitle : public SettingsPopup, public ::testing::WithParamInterface<TitleTaps> {};

// The taps only count up; the decision falls when the popup closes. 6 and 8 taps both leave debug
// mode off, and the counter returns to 0 in all three cases.
TEST_P(SettingsTitle, ExactlySevenTapsThenClosingTurnDebugModeOn) {
    ASSERT_TRUE(OpenSettings());
    for (int i = 0; i < GetParam().taps; ++i) ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Ribbon"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Close"));
    EXPECT_FALSE(IsActive(kSettings));
    EXPECT_EQ(GameManager::instance()->IsDebugMode(), GetParam().debug);
    EXPECT_EQ(IsActive("Canvas/Debug"), GetParam().debug);
    EXPECT_EQ(GameManager::instance()->DebugClickCount(), 0);
}

// The last argument names each case after its number of taps, which makes a single one easy to
// select or find in the results.
INSTANTIATE_TEST_SUITE_P(Counts, SettingsTitle,
                         ::testing::Values(TitleTaps{6, false}, TitleTaps{7, true}, TitleTaps{8, false}),
                         [](const auto& info) { return std::to_string(info.param.taps); });

// Debug mode turned on the player's way gives its controls: the test-mode toggle brings the
// lobby's list of test stages, the ads toggle says what it does.
TEST_F(SettingsPopup, DebugModeOffersItsTogglesAndTheTestStages) {
    ASSERT_TRUE(OpenSettings());
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Ribbon"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Close"));
    ASSERT_TRUE(GameManager::instance()->IsDebugMode());
    EXPECT_EQ(Text("Canvas/Debug/TestMode/T"), "Test Mode Off");
    EXPECT_EQ(Text("Canvas/Debug/Ads/T"), "Ads Off");
    // The lobby's button for test stages stays hidden until test mode is on, even though debug
    // mode already is.
    EXPECT_FALSE(IsActive("Canvas/Safe/Lobby/TopBar/TestMode"));
    ASSERT_TRUE(Tap("Canvas/Debug/TestMode"));
    EXPECT_EQ(Text("Canvas/Debug/TestMode/T"), "Test Mode On");
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/TopBar/TestMode"));
    EXPECT_TRUE(IsActive("Canvas/Safe/Lobby/TestStages"));
    ASSERT_TRUE(Tap("Canvas/Debug/Ads"));
    EXPECT_EQ(Text("Canvas/Debug/Ads/T"), "Ads On");
}

// 4 taps and then 3 would add up to 7. Opening the popup again sets the counter back, so just the
// last 3 count and debug mode stays off.
TEST_F(SettingsPopup, TapsBeforeTheLastOpeningDoNotCount) {
    ASSERT_TRUE(OpenSettings());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Ribbon"));
    // Switching the object off bypasses the Close button, so the reset seen here comes from the
    // opening and not from the close handler.
    Find(kSettings)->SetActive(false);
    Find(kSettings)->SetActive(true);
    Step(2);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Ribbon"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Close"));
    EXPECT_FALSE(GameManager::instance()->IsDebugMode());
}

TEST_F(SettingsPopup, SocialButtonsOpenTheirPagesAndNothingElse) {
    ASSERT_TRUE(OpenSettings());
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Settings/Panel/Social/Youtube"));
    EXPECT_EQ(Application::lastOpenedURL(), "https://social.fistline.example/videos");
    // An address that is not a web or store page is refused.
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("https://a.example/ x"));
    // A refused address must also leave the last opened one as it was. The two refused ones cover
    // a scheme that is not allowed and a web address with a space in it.
    EXPECT_EQ(Application::lastOpenedURL(), "https://social.fistline.example/videos");
}

// ---- rating ----------------------------------------------------------------------------------

const char* kRate = "Canvas/Safe/Play/RatePopup";

// One answer in the popup: the number of stars tapped, and whether the store page is expected to
// open.
struct RateCase {
    int stars;
    bool storePage;
    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.stars << " stars"; }
};

class RatePopup : public ResultFlow, public ::testing::WithParamInterface<RateCase> {
protected:
    // Stage 1 of a fresh install is playing; the popup opens in place of its clear result.
    static bool OpenRating() {
        if (!WaitForPlay()) return false;
        // The popup is switched on by hand, so the test does not depend on the conditions under
        // which the game would show it.
        Find(kRate)->SetActive(true);
        Step(2);
        return IsActive(kRate);
    }
};

TEST_P(RatePopup, TheRateButtonStoresTheAnswerAndGoesToTheStoreForFourOrMore) {
    ASSERT_TRUE(OpenRating());
    // The last opened address may still come from an earlier test, so the 3-star case compares
    // with this value and not with an empty text.
    std::string before = Application::lastOpenedURL();
    // Until a star is chosen the inactive button is shown, so a rating cannot be sent without
    // stars.
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/RatePopup/Panel/Rate/RateOff"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/RatePopup/Panel/Rate/RateOn"));
    ASSERT_TRUE(Tap(fmt::format("Canvas/Safe/Play/RatePopup/Panel/Rate/Stars/Star{}", GetParam().stars)));
    // Tapping one star lights it and those below it: for 4, stars 1 to 4 are on and star 5 is off.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(IsActive(fmt::format("Canvas/Safe/Play/RatePopup/Panel/Rate/Stars/Star{}/On", i)), i <= GetParam().stars);
    ASSERT_TRUE(Tap("Canvas/Safe/Play/RatePopup/Panel/Rate/RateOn"));
    // The stored value is 1 for 3, 4 and 5 stars alike. It records that the player has answered,
    // not how many stars were given.
    EXPECT_EQ(StoredInt("Rate"), 1);
    EXPECT_TRUE(IsActive("Canvas/Safe/Play/RatePopup/Panel/Thanks"));
    EXPECT_FALSE(IsActive("Canvas/Safe/Play/RatePopup/Panel/Rate"));
    if (GetParam().storePage) EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=com.fistline.game");
    else EXPECT_EQ(Application::lastOpenedURL(), before);
}

INSTANTIATE_TEST_SUITE_P(Stars, RatePopup, ::testing::Values(RateCase{3, false}, RateCase{4, true}, RateCase{5, true}),
                         [](const auto& info) { return std::to_string(info.param.stars); });

// A suite of its own, because GoogleTest does not allow TEST_F and TEST_P in the same one. Tests
// here have no parameter, so they must not call GetParam(); OpenRating() does not need it.
class RateClose : public RatePopup {};

// Closing counts as an answer too and stores the same 1 as a rating. The popup stood in place of
// the clear result, so closing it has to bring that panel up and let its sequence finish, or the
// player would be stuck.
TEST_F(RateClose, ClosingWithoutRatingStoresTheAnswerAndGoesOnWithTheClearResult) {
    ASSERT_TRUE(OpenRating());
    ASSERT_TRUE(Tap("Canvas/Safe/Play/RatePopup/Panel/Close"));
    EXPECT_FALSE(IsActive(kRate));
    EXPECT_EQ(StoredInt("Rate"), 1);
    EXPECT_TRUE(IsActive(kClearPanel));
    EXPECT_TRUE(ChainDone());
}

} // namespace
