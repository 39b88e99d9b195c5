// Rewarded videos drawn on screen through the real start scene, on a channel that shows ads:
// the overlay covers the lobby and keeps its taps, a video watched to the end runs the reward
// on a later frame, one closed early shows the failure tip and runs nothing.
#include "GameHarness.h"

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "meta/KavoManager.h"
#include "meta/VideoData.h"
#include "services/Services.h"
#include "services/UiAdPresenter.h"

namespace {

class AdOverlay : public GameHarness {
protected:
    static constexpr float kAdSeconds = 2;

    // A returning player (the lobby comes first) on a store channel, ads on the screen.
    void BeforeSceneLoads() override {
        SettingsStore::Main().SetInt("ModeInfoData", 1);
        SettingsStore::Main().SetString("ModeInfo_1", "1:3&2:2&");
        ConfigureServices([](ServiceOptions& o) {
            o.channel = "huawei";
            o.presenter = "screen";
            o.adSeconds = kAdSeconds;
        });
    }

    // The lobby is up; the rewarded video is asked for the way a reward button does.
    KavoManager* OpenVideoOverLobby() {
        EXPECT_TRUE(StepUntil([] { return Log::CapturedContains("GameManager InitGame lobby"); }, 60));
        Step(2);
        EXPECT_TRUE(IsActive("Canvas/Safe/Lobby"));
        KavoManager* k = KavoManager::instance.get();
        if (!k) return nullptr;
        k->OnShowAd(VideoData::v_box_mfzs, [this] {
            ++rewards;
            rewardFrame = Time::frameCount();
        });
        presenter = dynamic_cast<UiAdPresenter*>(&Services::Presenter());
        return k;
    }

    int rewards = 0;
    long long rewardFrame = -1;
    UiAdPresenter* presenter = nullptr;
};

TEST_F(AdOverlay, AVideoWatchedToTheEndRunsTheRewardOnALaterFrame) {
    KavoManager* k = OpenVideoOverLobby();
    ASSERT_NE(k, nullptr);
    ASSERT_NE(presenter, nullptr) << "the on-screen presenter is in place";
    ASSERT_TRUE(presenter->IsShowing());
    EXPECT_EQ(presenter->ShowingPlacement(), VideoData::v_box_mfzs);
    EXPECT_TRUE(IsActive("AdOverlay/Ad"));
    EXPECT_EQ(Text("AdOverlay/Ad/Frame/Video/Kind"), "激励视频 / Rewarded video");

    // The lobby under the dim gets no tap.
    GameObject* play = Find("Canvas/Safe/Lobby/Modes/Mode1/Play");
    ASSERT_TRUE(play && play->GetComponent<Button>());
    int playTaps = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++playTaps; });
    EXPECT_TRUE(Tap("Canvas/Safe/Lobby/Modes/Mode1/Play"));
    EXPECT_EQ(playTaps, 0) << "the tap went through the ad to the lobby";

    ASSERT_TRUE(StepUntil([&] { return !presenter->IsShowing(); }, static_cast<int>(kAdSeconds * 60) + 20));
    long long closedFrame = Time::frameCount();
    EXPECT_EQ(rewards, 0) << "the answer comes on a later frame";
    EXPECT_FALSE(IsActive("AdOverlay/Ad"));
    ASSERT_TRUE(StepUntil([&] { return rewards > 0; }, 5));
    EXPECT_GT(rewardFrame, closedFrame);
    Step(120);
    EXPECT_EQ(rewards, 1);
    EXPECT_NE(k->lastTip, "打开视频失败");
}

TEST_F(AdOverlay, AVideoClosedEarlyShowsTheFailureTipAndRunsNoReward) {
    KavoManager* k = OpenVideoOverLobby();
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(presenter && presenter->IsShowing());
    Step(30);
    ASSERT_TRUE(Tap("AdOverlay/Ad/Frame/Close"));
    EXPECT_FALSE(presenter->IsShowing());
    ASSERT_TRUE(StepUntil([&] { return k->lastTip == "打开视频失败"; }, 5));
    EXPECT_TRUE(IsActive("Canvas/Tip"));
    EXPECT_EQ(Text("Canvas/Tip/Text"), "打开视频失败");
    Step(static_cast<int>(kAdSeconds * 60) + 30); // past the end of the countdown
    EXPECT_EQ(rewards, 0);
}

} // namespace
