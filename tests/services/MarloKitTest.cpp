// The publisher kit and its ad mediation: start-up delay, remote configuration, events,
// loads that fail as configured, and the show callbacks in their order.
#include "ServiceFixture.h"

#include "services/MarloAds.h"
#include "services/MarloKit.h"
#include "services/ServiceConfig.h"

using namespace service_test;

namespace {

// Drives the publisher kit and its ad calls frame by frame and checks when they answer and in what
// order. A test configures the services first, since delays, remote values and load failures come
// from there, then makes its calls and lets frames pass. Results arrive through request callbacks,
// which Calls turns into a list of strings, or through the service log. Frames last about 1/60 s,
// so a delay of 0.5 s falls between frame 29 and frame 31.
class MarloKitTest : public ServiceFixture {};

TEST_F(MarloKitTest, ComesUpAfterTheConfiguredDelayOfRealTime) {
    Configure(); // 0.5 s
    // A stopped game clock shows that the delay runs on real time. It is set back at the end,
    // because timeScale is shared state that would stop later tests as well.
    Time::timeScale = 0;
    EXPECT_FALSE(MarloKit::IsInitialized());
    Frames(29);
    EXPECT_FALSE(MarloKit::IsInitialized());
    Frames(2);
    EXPECT_TRUE(MarloKit::IsInitialized());
    // The log holds one entry for each of the three calls made above.
    EXPECT_EQ(ServiceLog::Count("MarloKit", "IsInitialized"), 3);
    Time::timeScale = 1;
}

TEST_F(MarloKitTest, ANegativeDelayNeverComesUp) {
    ServiceOptions o;
    o.kitInitDelay = -1;
    Configure(o);
    Frames(600);
    EXPECT_FALSE(MarloKit::IsInitialized());
}

TEST_F(MarloKitTest, RemoteConfigurationOverwritesOnlyTheFieldsItHas) {
    ServiceOptions o;
    o.remote = {"RvTest_Case=2"};
    Configure(o);
    // With this value taken out, rvStep has no remote entry and must keep its 7. The read returns
    // the number of fields it wrote, here 1.
    ServiceConfig::Current().remote.erase("RvStepTest_Case");
    int rvTest = 0, rvStep = 7, other = 5;
    EXPECT_EQ(MarloKit::ReadRemoteConfig({{"RvTest_Case", &rvTest}, {"RvStepTest_Case", &rvStep}, {"Other", &other}}), 1);
    EXPECT_EQ(rvTest, 2);
    EXPECT_EQ(rvStep, 7);
    EXPECT_EQ(other, 5);
    std::map<std::string, int> seen;
    MarloKit::ReadRemoteConfig([&](const std::string& n, int v) { seen[n] = v; });
    EXPECT_EQ(seen, (std::map<std::string, int>{{"RvTest_Case", 2}}));
}

TEST_F(MarloKitTest, EventsCarryTheirParameters) {
    Configure();
    MarloKit::LogEvent("StageClear", {{"StageNo", "1_12"}});
    MarloKit::LogRewardedVideoEnded({{"AdsType", "RvSkipStage"}});
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("MarloKit", "LogEvent", e));
    EXPECT_EQ(e.Arg("name"), "StageClear");
    EXPECT_EQ(e.Arg("StageNo"), "1_12");
    ASSERT_TRUE(ServiceLog::Last("MarloKit", "LogRewardedVideoEnded", e));
    EXPECT_EQ(e.Arg("AdsType"), "RvSkipStage");
}

TEST_F(MarloKitTest, TheDebugLogGoesToTheEngineLogByLevel) {
    int errors = 0;
    int h = Log::Subscribe([&](const std::string&, const std::string&, LogType t) { errors += t == LogType::Error; });
    MarloKit::LogVerbose("quiet line");
    MarloKit::LogError("loud line");
    Log::Unsubscribe(h);
    EXPECT_TRUE(Logged("[MarloKit] quiet line"));
    EXPECT_TRUE(Logged("[MarloKit] loud line"));
    EXPECT_EQ(errors, 1);
}

// Collects callbacks as text so that one comparison checks both content and order. The lambdas
// keep a pointer to this object, so it has to outlive the requests it hands out.
struct Calls {
    std::vector<std::string> seen;
    std::shared_ptr<MarloLoadRequest> Load() {
        auto r = std::make_shared<MarloLoadRequest>();
        r->onLoaded = [this](const std::string& id) { seen.push_back("loaded " + id); };
        r->onLoadFailed = [this](const std::string& id, int code) { seen.push_back("failed " + std::to_string(code) + " " + id); };
        return r;
    }
    std::shared_ptr<MarloShowRequest> Show() {
        auto r = std::make_shared<MarloShowRequest>();
        r->onDisplayed = [this](const std::string&) { seen.push_back("displayed"); };
        r->onHidden = [this](const std::string&) { seen.push_back("hidden"); };
        r->onFailedToDisplay = [this](const std::string&, int code) { seen.push_back("not displayed " + std::to_string(code)); };
        r->onReceivedReward = [this](const std::string&, const std::string& reward) { seen.push_back("reward " + reward); };
        return r;
    }
};

TEST_F(MarloKitTest, WhenInitializedRunsOnceTheKitIsUp) {
    Configure();
    int runs = 0;
    MarloAds::WhenInitialized([&] { ++runs; });
    Frames(20);
    EXPECT_EQ(runs, 0);
    Frames(20);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(MarloAds::IsInitialized());
    // Even with the kit already up, the callback is put off to the next frame, so a caller can
    // finish its own work before it runs.
    MarloAds::WhenInitialized([&] { ++runs; }); // late: on the next frame
    EXPECT_EQ(runs, 1);
    Frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(MarloKitTest, TheFirstConfiguredLoadsFailThenTheySucceed) {
    // The configuration is written before Configure. The first two loads then fail and the third
    // succeeds, each answering after 0.5 s: nothing new at 29 frames, one more entry at 31.
    WriteConfig(R"({"mediation": {"loadSeconds": 0.5, "interstitialLoadFailures": 2}})");
    Configure();
    Calls calls;
    auto load = calls.Load();
    const std::string& unit = MarloAds::AdUnitId(MarloAdKind::Interstitial);
    for (int i = 0; i < 3; ++i) {
        MarloAds::LoadInterstitial(load);
        Frames(29);
        EXPECT_EQ(calls.seen.size(), static_cast<size_t>(i)) << "answered before the load time";
        Frames(2);
    }
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"failed 204 " + unit, "failed 204 " + unit, "loaded " + unit}));
    EXPECT_TRUE(MarloAds::IsLoaded(MarloAdKind::Interstitial));
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 3);
}

TEST_F(MarloKitTest, ARewardedShowRewardsAWatchedVideoThenHides) {
    ServiceOptions o;
    // An ad length of zero lets the video finish at once, so three frames are enough for the whole
    // show.
    o.adSeconds = 0;
    Configure(o);
    Calls calls;
    MarloAds::ShowRewarded(calls.Show()); // nothing loaded yet
    Frames(1);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"not displayed " + std::to_string(MarloAds::kErrorNotLoaded)});
    calls.seen.clear();
    // Asks for zero failing loads, so the load below succeeds at the first try.
    MarloAds::FailNextLoads(MarloAdKind::Rewarded, 0);
    MarloAds::LoadRewarded(calls.Load());
    Frames(31);
    calls.seen.clear();
    MarloAds::ShowRewarded(calls.Show());
    // The show call returns before any callback runs. The reward then has to come before hidden,
    // so a caller may rely on it once the ad closes.
    EXPECT_TRUE(calls.seen.empty());
    Frames(3);
    EXPECT_EQ(calls.seen, (std::vector<std::string>{"displayed", "reward 1 reward", "hidden"}));
    EXPECT_FALSE(MarloAds::IsLoaded(MarloAdKind::Rewarded)); // shown once
}

TEST_F(MarloKitTest, TheBannerReportsItsLoadToTheRegisteredRequest) {
    Configure();
    Calls calls;
    // The banner is shown without a load call of its own. Its load result goes to the request
    // registered here, not to the one passed to ShowBanner, and it counts as shown before that
    // result arrives.
    MarloAds::SetBannerLoadRequest(calls.Load());
    MarloAds::ShowBanner(calls.Show());
    EXPECT_TRUE(MarloAds::IsBannerShown());
    Frames(31);
    EXPECT_EQ(calls.seen, std::vector<std::string>{"loaded " + MarloAds::AdUnitId(MarloAdKind::Banner)});
    MarloAds::HideBanner();
    EXPECT_FALSE(MarloAds::IsBannerShown());
}

} // namespace
