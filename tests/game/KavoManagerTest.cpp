// The publisher integration: rewarded placements on test and real channels, reward
// buttons and video icons, the oppo rules and the new-user hold on interstitials, the tip
// line, the back key with the SDK's exit page or the game's exit panel, and the native
// message slot against the banner.
#include "MetaFixture.h"

#include "meta/VideoData.h"
#include "services/Qv.h"

using namespace meta_test;

namespace {

// The base of every test here. The default options stand for a test channel, on which a plain
// Start() opens no banner or native slot, so tests about real ads name a channel such as huawei.
class KavoTest : public MetaFixture {
protected:
    KavoManager* Start(ServiceOptions o = {}) {
        // The services are configured before the manager exists, so it meets the test's channel,
        // switches and ad lists from its creation on. The one frame afterwards counts towards the
        // timings below: a test that then runs 290 frames is at frame 291.
        Configure(o);
        KavoManager* k = MakeKavo();
        Frames(1);
        return k;
    }
};

TEST_F(KavoTest, CreationSetsTheInstanceAndStartReportsTheLoading) {
    KavoManager* k = Start();
    EXPECT_EQ(KavoManager::instance.get(), k);
    ServiceEvent e;
    // Last returns the newest custom event, so this also fails if the manager reports anything
    // else after the loading event in its first frame.
    ASSERT_TRUE(ServiceLog::Last("Qv", "CustomEvent", e));
    EXPECT_EQ(e.Arg("event"), "app_loading_show");
    EXPECT_TRUE(k->gameObject()->transform()->root()->gameObject()->dontDestroyOnLoad);
}

TEST_F(KavoTest, OnATestChannelARewardRunsAtOnceAndItsButtonShowsWithoutAnAd) {
    ServiceOptions o;
    o.channel = "common";
    // The placement is marked unready on purpose: the reward must run although the SDK has no ad.
    // No frame passes between the request and the check, so the grant has to happen inside the
    // call.
    o.adsUnready = {VideoData::v_shop_mfzs};
    KavoManager* k = Start(o);
    bool granted = false;
    k->OnShowAd(VideoData::v_shop_mfzs, [&] { granted = true; });
    EXPECT_TRUE(granted);
    EXPECT_FALSE(ServiceLog::Contains("Qv", "Open"));

    GameObject* button = GameObject::Create("button");
    // The button starts hidden, so only the call can have shown it. The huawei test below does the
    // reverse: its button starts visible and the unready placement must hide it.
    button->SetActive(false);
    k->CheckAdReady(VideoData::v_shop_mfzs, button, nullptr);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(k->CheckAdReady(VideoData::v_shop_mfzs)); // the SDK's own answer
}

TEST_F(KavoTest, AnUnreadyPlacementShowsTheTipAndGrantsNothing) {
    ServiceOptions o;
    o.channel = "huawei";
    o.adsUnready = {VideoData::v_box_mfzs};
    KavoManager* k = Start(o);
    bool granted = false;
    k->OnShowAd(VideoData::v_box_mfzs, [&] { granted = true; });
    EXPECT_EQ(k->lastTip, "沒有视频广告");
    EXPECT_TRUE(k->m_tip->activeSelf());
    EXPECT_FALSE(ServiceLog::Contains("Qv", "Open"));
    // Long enough for a late grant to show up: a watched video pays out within 70 frames of its
    // request.
    Frames(120);
    EXPECT_FALSE(granted);

    GameObject* button = GameObject::Create("button");
    k->CheckAdReady(VideoData::v_box_mfzs, button, nullptr);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(KavoTest, AVideoClosedEarlyShowsTheFailureTipAndGrantsNothing) {
    ServiceOptions o;
    o.channel = "huawei";
    o.videoClosedEarly = {VideoData::v_double_mfzs};
    KavoManager* k = Start(o);
    bool granted = false;
    k->OnShowAd(VideoData::v_double_mfzs, [&] { granted = true; });
    // 90 frames reach past the end of a one-second video, so a grant that was merely delayed would
    // be caught too.
    Frames(90);
    EXPECT_FALSE(granted);
    EXPECT_EQ(k->lastTip, "打开视频失败");
}

TEST_F(KavoTest, AWatchedVideoGrantsOnALaterFrame) {
    ServiceOptions o;
    o.channel = "huawei";
    KavoManager* k = Start(o);
    bool granted = false;
    k->OnShowAd(VideoData::v_level_fail_mfzs, [&] { granted = true; });
    EXPECT_FALSE(granted);
    ServiceEvent e;
    // The readiness event is logged by the request itself, before any frame runs, and names the
    // placement. It replaces the loading event of the first frame as the newest one.
    ASSERT_TRUE(ServiceLog::Last("Qv", "CustomEvent", e));
    EXPECT_EQ(e.Arg("event"), "ad_video_ready");
    EXPECT_EQ(e.Arg("value"), VideoData::v_level_fail_mfzs);
    EXPECT_TRUE(Opened(VideoData::v_level_fail_mfzs));
    // At 60 frames a second, 30 frames are half of the one-second video. The 40 after them make
    // 70, just past its end, where the callback must have run.
    Frames(30);
    EXPECT_FALSE(granted) << "the one-second video is still running";
    Frames(40);
    EXPECT_TRUE(granted);
    EXPECT_EQ(k->lastTip, "");
}

TEST_F(KavoTest, AWatchedVideoWithoutARewardStillTellsThePlayer) {
    ServiceOptions o;
    o.channel = "huawei";
    KavoManager* k = Start(o);
    // With no callback there is nothing to grant, so even a video watched to the end finishes with
    // the failure text.
    k->OnShowAd(VideoData::v_box_mfzs, nullptr);
    Frames(90);
    EXPECT_EQ(k->lastTip, "打开视频失败");
}

TEST_F(KavoTest, TheVideoIconFollowsTheSwitchAndReadiness) {
    struct Case {
        const char* vlogo;
        bool ready;
        bool icon;   // CheckAdReady(icon)
        bool logo;   // CheckLogoReady
    };
    // The icon depends on the switch alone, the logo on the switch and a ready ad. In the second
    // row the switch is on without an ad, so the icon shows and the logo does not. An empty switch
    // value counts as on; only "0" hides the icon.
    const Case cases[] = {{"1", true, true, true}, {"1", false, true, false}, {"0", true, false, false}, {"", true, true, true}};
    for (const Case& c : cases) {
        ServiceOptions o;
        o.channel = "huawei";
        o.switches = {std::string("vlogo=") + c.vlogo};
        if (!c.ready) o.adsUnready = {VideoData::v_gift_mfzs};
        Configure(o);
        // No frame runs here, unlike in Start(), so both checks must already work on a manager
        // that has just been made.
        KavoManager* k = MakeKavo();
        GameObject* icon = GameObject::Create("icon");
        GameObject* logo = GameObject::Create("logo");
        k->CheckAdReady(icon);
        k->CheckLogoReady(VideoData::v_gift_mfzs, logo);
        EXPECT_EQ(icon->activeSelf(), c.icon) << "vlogo '" << c.vlogo << "' ready " << c.ready;
        EXPECT_EQ(logo->activeSelf(), c.logo) << "vlogo '" << c.vlogo << "' ready " << c.ready;
        // Removes this round's manager and objects, so the next round's manager is alone in the
        // scene with its own options.
        Scene::Current().Clear();
    }
}

struct PlaqueCase {
    const char* channel;
    bool plain, noOppo, onlyOppo;   // which of the three requests opens
};
// Without this, GoogleTest would print the parameter's raw bytes in a failure message instead of
// the channel.
void PrintTo(const PlaqueCase& c, std::ostream* os) { *os << c.channel; }

class KavoPlaque : public KavoTest, public ::testing::WithParamInterface<PlaqueCase> {};

TEST_P(KavoPlaque, ChannelsDecideWhichInterstitialsOpen) {
    const PlaqueCase& c = GetParam();
    // Must be stored before the manager is asked: a new user's interstitials are held for the
    // first five seconds, and these requests come after a single frame.
    SettingsStore::Main().SetInt("isNewUser", 0);
    ServiceOptions o;
    o.channel = c.channel;
    o.adSeconds = 0;
    KavoManager* k = Start(o);
    // Each request uses a placement of its own, so the log tells which of the three got through.
    // On huawei the first two open, on oppo the first and the third, on a test channel none.
    k->OnShowAdPlaque(VideoData::p_back, 3);
    k->OnShowAdPlaqueNoOppo(VideoData::p_game_in, 3);
    k->OnShowAdPlaqueOppo(VideoData::p_restart_game, 3);
    EXPECT_EQ(Opened(VideoData::p_back), c.plain);
    EXPECT_EQ(Opened(VideoData::p_game_in), c.noOppo);
    EXPECT_EQ(Opened(VideoData::p_restart_game), c.onlyOppo);
    // The oppo rule goes by a part of the channel name, so cn_oppo_store counts as oppo as well.
    EXPECT_EQ(Logged("oppo插屏页面打开主动弹出"), std::string(c.channel).find("oppo") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Kavo, KavoPlaque,
                         ::testing::Values(PlaqueCase{"common", false, false, false}, PlaqueCase{"sucai", false, false, false},
                                           PlaqueCase{"huawei", true, true, false}, PlaqueCase{"oppo", true, false, true},
                                           PlaqueCase{"cn_oppo_store", true, false, true}),
                         [](const ::testing::TestParamInfo<PlaqueCase>& i) { return std::string(i.param.channel); });

TEST_F(KavoTest, TheLevelRuleOfThePublisherDecidesTooAndTheCallbackIsUnused) {
    SettingsStore::Main().SetInt("isNewUser", 0);
    ServiceOptions o;
    o.channel = "huawei";
    // The rule lets levels from 3 upwards through: the request at level 2 is refused and the one
    // at level 3 opens. The refused one has to come first, because once the placement has opened
    // the log can no longer show a refusal.
    o.interstitialLevelRule = "3-";
    KavoManager* k = Start(o);
    bool called = false;
    k->OnShowAdPlaque(VideoData::p_pause, 2, [&] { called = true; });
    EXPECT_FALSE(Opened(VideoData::p_pause));
    k->OnShowAdPlaque(VideoData::p_pause, 3, [&] { called = true; });
    EXPECT_TRUE(Opened(VideoData::p_pause));
    Frames(120);
    EXPECT_FALSE(called);
}

TEST_F(KavoTest, TheNewUserFlagHoldsInterstitialsForTheFirstFiveSecondsOfTheFirstRun) {
    ServiceOptions o;
    o.channel = "huawei";
    o.adSeconds = 0;
    KavoManager* k = Start(o);
    EXPECT_EQ(k->isNewUser(), 1);
    k->OnShowAdPlaque(VideoData::p_back, 5);
    EXPECT_FALSE(Opened(VideoData::p_back));
    Frames(290); // 4.85 s
    k->OnShowAdPlaque(VideoData::p_back, 5);
    EXPECT_FALSE(Opened(VideoData::p_back));
    // With the frame in Start() this makes 306 frames, or 5.1 seconds, just past the hold. The
    // default of 1 in the next line means that only a stored 0 passes, not a missing key.
    Frames(15);
    EXPECT_EQ(SettingsStore::Main().GetInt("isNewUser", 1), 0);
    k->OnShowAdPlaque(VideoData::p_back, 5);
    EXPECT_TRUE(Opened(VideoData::p_back));
    EXPECT_FALSE(Logged("已经不是新用户"));
    // 3610 frames are a little over a minute. The message is therefore tied to a later moment than
    // the flag, which is already 0 at 5.1 seconds.
    Frames(60 * 60 + 10);
    EXPECT_TRUE(Logged("已经不是新用户"));

    // The next run of the game: the flag is already 0, so the first request opens.
    Scene::Current().Clear();
    // The clock goes back to the start while the stored flag stays. The new manager is one frame
    // old, well inside the five seconds, so only the flag can let its request through.
    Time::Reset();
    Configure(o);
    KavoManager* again = MakeKavo();
    Frames(1);
    again->OnShowAdPlaque(VideoData::p_back, 5);
    EXPECT_TRUE(Opened(VideoData::p_back));
}

TEST_F(KavoTest, TheTipLineRisesForOneSecondAndHides) {
    KavoManager* k = Start();
    std::string label;
    k->setTipText = [&](const std::string& t) { label = t; };
    Time::timeScale = 0; // the tip still moves while the game is paused
    k->ShowTip("打开视频失败");
    GameObject* tip = k->m_tip.get();
    EXPECT_EQ(label, "打开视频失败");
    EXPECT_EQ(k->lastTip, "打开视频失败");
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_FLOAT_EQ(tip->transform()->localPosition().y, 300);
    // Asked between frames, the rise starts with the next frame and takes 60 frames.
    Frames(30);
    EXPECT_TRUE(tip->activeSelf());
    // Halfway through the rise from 300 to 600: 300 + 300 * 30 / 60 = 450. The tolerance of 10 is
    // worth two frames of movement at 5 units each.
    EXPECT_NEAR(tip->transform()->localPosition().y, 450, 10.0);
    EXPECT_FLOAT_EQ(tip->transform()->localPosition().x, 0);
    Frames(30);
    EXPECT_TRUE(tip->activeSelf());
    // The line is still visible at its top position after frame 60; the frame after that hides it.
    Frames(1);
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_FLOAT_EQ(tip->transform()->localPosition().y, 600);

    // A new tip starts the move again from the bottom.
    k->ShowTip("沒有视频广告");
    Frames(45);
    k->ShowTip("沒有视频广告");
    EXPECT_FLOAT_EQ(tip->transform()->localPosition().y, 300);
    // This is 75 frames after the first of the two tips, whose own rise would have ended by now.
    // If the old move were still running beside the new one, it would have hidden the line here.
    Frames(30);
    EXPECT_TRUE(tip->activeSelf());
    Frames(31);
    EXPECT_FALSE(tip->activeSelf());
}

TEST_F(KavoTest, WithoutATipLineOnlyTheTextIsRemembered) {
    KavoManager* k = Start();
    k->m_tip.reset();
    k->ShowTip("沒有视频广告");
    EXPECT_EQ(k->lastTip, "沒有视频广告");
}

TEST_F(KavoTest, TheBackKeyOpensTheSdkExitPageWhenThereIsOne) {
    ServiceOptions o;
    o.supportsExitPage = true;
    KavoManager* k = Start(o);
    PressBack();
    EXPECT_EQ(ServiceLog::Count("Qv", "OpenExitPage"), 1);
    EXPECT_FALSE(k->m_exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(KavoTest, TheBackKeyOtherwiseShowsTheExitPanelWhichPausesUntilItCloses) {
    // Without this the new-user hold would keep back the interstitial that is expected with the
    // exit panel.
    SettingsStore::Main().SetInt("isNewUser", 0);
    ServiceOptions o;
    o.channel = "huawei";
    o.adSeconds = 0;
    KavoManager* k = Start(o);
    // The banner is opened first so that the test can see the message slot take its place and, on
    // cancel, give it back.
    Qv::ADManager().Open(VideoData::b_banner);
    PressBack();
    EXPECT_FALSE(ServiceLog::Contains("Qv", "OpenExitPage"));
    ASSERT_TRUE(k->m_exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(Opened(VideoData::p_game_out));
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen(VideoData::n_load_msg));
    EXPECT_TRUE(k->m_bottomHT->activeSelf());
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen(VideoData::b_banner)); // the message slot replaces the banner

    Frames(120);
    EXPECT_FLOAT_EQ(Time::timeScale, 0) << "still paused while the panel is up";
    ASSERT_TRUE(exitPanel->m_sureBtn);
    ASSERT_TRUE(exitPanel->m_cancelBtn);
    EXPECT_EQ(exitPanel->m_cancelBtn->name, "cancel");
    // Cancelling undoes the whole back key at once, with no frame in between: panel, pause,
    // message slot and its holder go, and the banner returns.
    exitPanel->Cancel_OnClick();
    EXPECT_FALSE(k->m_exitPanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen(VideoData::n_load_msg));
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen(VideoData::b_banner));
    EXPECT_FALSE(k->m_bottomHT->activeSelf());
}

TEST_F(KavoTest, TheExitPanelButtonsAreWiredThroughTheUiHook) {
    std::map<std::string, std::function<void()>> taps;
    // The hook is set before the manager and its panel are made, so no wiring is missed. It keeps
    // each action under its button's name for the test to run as a tap.
    UiHooks::setOnClick = [&](GameObject* b, std::function<void()> a) {
        taps[b->name] = std::move(a);
        return true;
    };
    KavoManager* k = Start();
    k->m_exitPanel->SetActive(true);
    // The buttons are wired by the end of the panel's first active frame, so the taps can only be
    // looked up after it.
    Frames(1);
    ASSERT_EQ(taps.count("sure"), 1u);
    ASSERT_EQ(taps.count("cancel"), 1u);
    // Cancel is tapped first because the quit request stays set once made: only in this order can
    // the test show that cancelling does not quit.
    taps["cancel"]();
    EXPECT_FALSE(k->m_exitPanel->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    taps["sure"]();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(ServiceLog::Contains("Qv", "ExitApplication"));
}

TEST_F(KavoTest, ATestChannelOpensNoBannerOrNativeSlot) {
    KavoManager* k = Start();
    k->ShowAdBanner();
    k->OnShowQv();
    k->OnShowMSG(VideoData::n_load_msg);
    EXPECT_FALSE(ServiceLog::Contains("Qv", "Open"));
    EXPECT_FALSE(ServiceLog::Contains("Qv", "OpenNativeInSlotWhenReady"));
    EXPECT_FALSE(k->m_mainHT->activeSelf());
}

TEST_F(KavoTest, TheResultScreenAdOpensInItsSlotAndCloses) {
    ServiceOptions o;
    o.channel = "huawei";
    KavoManager* k = Start(o);
    k->OnShowQv();
    EXPECT_TRUE(k->m_mainHT->activeSelf());
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("Qv", "OpenNativeInSlotWhenReady", e));
    // Logged arguments are text, so the width is compared with "900" and not with a number.
    EXPECT_EQ(e.Arg("placement"), VideoData::n_mini_video);
    EXPECT_EQ(e.Arg("w"), "900");
    EXPECT_TRUE(Qv::ADManager().IsSlotOpen(VideoData::n_mini_video));
    k->OnHideQv();
    EXPECT_FALSE(k->m_mainHT->activeSelf());
    EXPECT_FALSE(Qv::ADManager().IsSlotOpen(VideoData::n_mini_video));
}

struct ChannelButtons {
    const char* channel;
    bool exitPage;
    // Feedback and e-mail show in the vivo row, the notice in both oppo rows. The more-games
    // button needs oppo and the exit page together: oppo without the page hides it, and so does
    // common with the page.
    bool feedback, moreGames, email, oppoNotice;
};
void PrintTo(const ChannelButtons& c, std::ostream* os) { *os << c.channel << (c.exitPage ? " with the exit page" : ""); }

class KavoSettingsEntries : public KavoTest, public ::testing::WithParamInterface<ChannelButtons> {};

TEST_P(KavoSettingsEntries, FollowTheChannel) {
    const ChannelButtons& c = GetParam();
    std::map<std::string, std::string> texts;
    std::map<std::string, std::function<void()>> taps;
    UiHooks::setText = [&](GameObject* g, const std::string& t) {
        texts[g->name] = t;
        return true;
    };
    UiHooks::setOnClick = [&](GameObject* b, std::function<void()> a) {
        taps[b->name] = std::move(a);
        return true;
    };
    ServiceOptions o;
    o.channel = c.channel;
    o.supportsExitPage = c.exitPage;
    KavoManager* k = Start(o);
    GameObject* fk = GameObject::Create("fk");
    GameObject* more = GameObject::Create("more");
    GameObject* yh = GameObject::Create("yh");
    GameObject* ys = GameObject::Create("ys");
    // The panel starts hidden, so its being active later proves that the feedback tap opened it.
    GameObject* panel = Hidden("fkPanel", nullptr);
    GameObject* oppo = GameObject::Create("oppo");
    GameObject* email = GameObject::Create("email");
    k->OnShowBtnByChanel(fk, more, yh, ys, panel, oppo, email);
    EXPECT_EQ(fk->activeSelf(), c.feedback);
    EXPECT_EQ(more->activeSelf(), c.moreGames);
    EXPECT_EQ(email->activeSelf(), c.email);
    EXPECT_EQ(oppo->activeSelf(), c.oppoNotice);
    if (c.email) {
        EXPECT_EQ(texts["email"], "反馈邮箱:" + Qv::CoreManager().ConfigValue("Email"));
    }
    // The taps run for hidden buttons too, so the actions must be wired on every channel. For a
    // name that was never wired, the map would hand back an empty function, and calling that
    // throws.
    taps["fk"]();
    EXPECT_TRUE(panel->activeSelf());
    taps["yh"]();
    taps["ys"]();
    taps["more"]();
    EXPECT_TRUE(ServiceLog::Contains("Qv", "OpenUserAgreement"));
    EXPECT_TRUE(ServiceLog::Contains("Qv", "OpenPrivacyPolicy"));
    EXPECT_TRUE(ServiceLog::Contains("Qv", "OpenMoreGames"));

    // Every argument may be missing.
    k->OnShowBtnByChanel(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kavo, KavoSettingsEntries,
                         ::testing::Values(ChannelButtons{"vivo", false, true, false, true, false},
                                           ChannelButtons{"oppo", true, false, true, false, true},
                                           ChannelButtons{"oppo", false, false, false, false, true},
                                           ChannelButtons{"common", true, false, false, false, false}),
                         [](const ::testing::TestParamInfo<ChannelButtons>& i) {
                             // The two oppo rows differ only in the exit page, and GoogleTest
                             // requires unique names: they become oppo_exitpage and oppo.
                             return std::string(i.param.channel) + (i.param.exitPage ? "_exitpage" : "");
                         });

} // namespace
