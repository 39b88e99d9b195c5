// The gold counter and the panels around gold, through the real start scene: the first
// lobby of a run shows the counter, every change of the save rolls it (one roll at a time),
// the money panel pays for its ad, the gold error's notice restarts and brings the money
// panel, and the debug ads test popup answers its caller.
#include "ResultFlowFixture.h"

#include "data/NumberFormat.h"
#include "data/RollingNumber.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Time.h"
#include "meta/UIAdsTestPopup.h"

namespace {

using namespace result_flow;

const char* kCounter = "Canvas/Safe/Gold/Value";
const char* kMoney = "Canvas/Safe/Popups/Money";

class GoldDisplay : public ResultFlow {
protected:
    void BeforeSceneLoads() override { WriteSave({.gold = 1234}); }
    static bool Lobby() { return StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200) && (Step(2), true); }
    static long long Shown() {
        std::string t = Text(kCounter);
        std::string digits;
        for (char c : t)
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::stoll(digits);
    }
};

TEST_F(GoldDisplay, TheFirstLobbyOfARunShowsTheCounterWithTheSavedGold) {
    ASSERT_TRUE(Lobby());
    EXPECT_TRUE(IsActive("Canvas/Safe/Gold"));
    EXPECT_EQ(Text(kCounter), FormatN0(1234));
}

TEST_F(GoldDisplay, EveryChangeOfTheSaveRollsTheCounterToTheNewAmount) {
    ASSERT_TRUE(Lobby());
    User()->AddGold(1000);
    StepSeconds(0.5f);
    long long half = Shown();
    EXPECT_GT(half, 1234 + 300);
    EXPECT_LT(half, 2234 - 300);
    // A second change while it rolls takes over from where the counter stands.
    User()->UseGold(234);
    Step(1);
    EXPECT_GE(Shown(), half);
    StepSeconds(1.2f);
    EXPECT_EQ(Text(kCounter), FormatN0(2000));
    User()->AddGoldDrop(5);
    StepSeconds(1.2f);
    EXPECT_EQ(Text(kCounter), FormatN0(2005));
}

TEST_F(GoldDisplay, ACounterHiddenWhileItRollsComesBackWithTheNewAmount) {
    ASSERT_TRUE(Lobby());
    User()->AddGold(1000);
    StepSeconds(0.4f);
    UIManager::instance()->ShowGold(false);
    Step(2);
    UIManager::instance()->ShowGold(true);
    Step(1);
    EXPECT_EQ(Text(kCounter), FormatN0(2234));
}

TEST_F(GoldDisplay, TheMoneyPanelsCloseComesAfterTwoSecondsAndItsAdPaysItsGold) {
    ASSERT_TRUE(Lobby());
    ASSERT_TRUE(Tap("Canvas/Safe/Lobby/TopBar/Money")); // the lobby's money button
    Step(1);
    ASSERT_TRUE(IsActive(kMoney));
    EXPECT_FALSE(IsActive("Canvas/Safe/Popups/Money/Panel/Close"));
    StepSeconds(2.1f);
    EXPECT_TRUE(IsActive("Canvas/Safe/Popups/Money/Panel/Close"));
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/Money/Panel/Get")); // a test channel grants at once
    EXPECT_FALSE(IsActive(kMoney));
    EXPECT_EQ(StoredGold(), 1234 + 300);
    StepSeconds(1.2f);
    EXPECT_EQ(Text(kCounter), FormatN0(1534));
}

TEST_F(GoldDisplay, AGoldErrorRestartsItsNoticeAndOffersTheMoneyPanel) {
    ASSERT_TRUE(Lobby());
    GameObject* notice = Find("Canvas/Notices/Gold");
    UIManager::instance()->SetErrorPopup(ErrorType::Gold);
    Step(1);
    ASSERT_TRUE(notice->activeSelf());
    StepSeconds(0.5f);
    Animation* anim = notice->GetComponent<Animation>();
    UIManager::instance()->SetErrorPopup(ErrorType::Gold);
    Step(1);
    EXPECT_TRUE(anim->isPlaying());
    StepSeconds(1.2f);
    EXPECT_TRUE(notice->activeSelf()) << "the second error started the notice again";
    EXPECT_TRUE(IsActive(kMoney)) << "a second after the error, the gold offer";
    StepSeconds(0.6f);
    EXPECT_FALSE(notice->activeSelf()) << "the clip ends the notice";
    EXPECT_FALSE(IsActive("Canvas/Notices/Ads"));
}

TEST_F(GoldDisplay, TheAdsTestPopupAnswersItsCallerOnceWithWatched) {
    ASSERT_TRUE(Lobby());
    GameObject* popup = Find("Canvas/Safe/Popups/AdsTest");
    popup->SetActive(true);
    UIManager::instance()->ShowAdsTestPopup([](int) {});
    EXPECT_FALSE(popup->activeSelf()) << "the screen manager's request only hides it";
    std::vector<int> answers;
    popup->SetActive(true);
    popup->GetComponent<UIAdsTestPopup>()->Show([&](int r) { answers.push_back(r); });
    Step(1);
    ASSERT_TRUE(Tap("Canvas/Safe/Popups/AdsTest/Panel/Ok"));
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_FALSE(popup->activeSelf());
    popup->GetComponent<UIAdsTestPopup>()->Ok_OnClick();
    EXPECT_EQ(answers.size(), 1u) << "forgotten after the answer";
}

} // namespace
