// The mediation wrapper: its start once the kit is up, the interstitial and rewarded load
// cycles with their retry limits, the banner rules, and the show requests that answer 1
// before they return.
#include "MetaFixture.h"

#include "core/GameManager.h"
#include "data/UserDataManager.h"
#include "services/MarloAds.h"
#include "services/MarloKit.h"

using namespace meta_test;

namespace {

// Runs the mediation wrapper against the service layer in simulated time, where 60 frames make a
// second. Start optionally writes a settings file that makes loads fail, configures the services
// and calls InitializeAds; from there the tests step frames through kit start, loads, retries and
// closes, and read the load counts, the log and the callbacks. The banner tests skip Start and set
// the wrapper's state by hand, so that one ShowBannerAd call is the only thing that can show or
// hide a banner.
class AppLovinTest : public MetaFixture {
protected:
    AppLovinManager* Start(const std::string& servicesJson = "") {
        if (!servicesJson.empty()) {
            // The inner scope closes the stream, so the whole text is on disk before Configure
            // runs.
            std::ofstream out(dir / "services.json", std::ios::binary | std::ios::trunc);
            out << servicesJson;
        }
        ServiceOptions o;
        o.adSeconds = 0;
        Configure(o);
        AppLovinManager* m = AppLovinManager::instance();
        m->InitializeAds();
        return m;
    }
    static std::string InterUnit() { return MarloAds::AdUnitId(MarloAdKind::Interstitial); }
    static std::string RewardUnit() { return MarloAds::AdUnitId(MarloAdKind::Rewarded); }
};

TEST_F(AppLovinTest, InitializesOnceTheSdkIsUpThenLoadsBothAdsAndTheBanner) {
    AppLovinManager* m = Start();
    EXPECT_TRUE(Logged("InitializeAds"));
    EXPECT_FALSE(m->isInitializeAds);
    Frames(32); // kit up at 0.5 s
    EXPECT_TRUE(m->isInitializeAds);
    EXPECT_TRUE(Logged("AppLovin WhenInitialized"));
    EXPECT_TRUE(MarloAds::IsBannerShown());
    Frames(32); // loads take 0.5 s
    EXPECT_TRUE(MarloAds::IsLoaded(MarloAdKind::Interstitial));
    EXPECT_TRUE(MarloAds::IsLoaded(MarloAdKind::Rewarded));
    EXPECT_TRUE(Logged("InterAd_OnLoaded Ad :: Ad Unit ID = " + InterUnit()));
    EXPECT_TRUE(Logged("RewardAd_OnLoaded Ad :: Ad Unit ID = " + RewardUnit()));
    EXPECT_TRUE(Logged("BannerAd_OnLoaded Ad :: Ad Unit ID = " + MarloAds::AdUnitId(MarloAdKind::Banner)));
}

TEST_F(AppLovinTest, AFourthInterstitialLoadFailureDoesNotRetry) {
    AppLovinManager* m = Start(R"({"mediation": {"interstitialLoadFailures": 100}})");
    // The wrapper answers with 1, 0 or -1 in these tests, so a 7 left here would mean the callback
    // did not run.
    int result = 7;
    m->callbackIntertitial = [&](int r) { result = r; };
    // The kit needs half a second, each load another half, and each retry waits three, so the
    // loads fail at about 1, 4.5, 8 and 11.5 seconds. The rest of the 30 seconds would show a
    // fifth load if the limit did not hold.
    Frames(60 * 30);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 4); // the first load and three retries
    EXPECT_EQ(m->retryInterstitalCount, 3);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(m->callbackIntertitial);
    EXPECT_TRUE(Logged("InterAd_OnLoadFailed Ad :: Error = 204 :: Ad Unit ID = " + InterUnit()));
    EXPECT_TRUE(Logged("[MarloKit] InterAd_OnLoadFailed Ad :: Error = 204"));

    // The count is never reset: a later failure in the same run gives up at once.
    m->LoadInterstitialAd();
    // The fifth load fails with the count already at 3, and ten seconds, far more than the retry
    // wait, bring no sixth.
    Frames(60 * 10);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 5);
}

TEST_F(AppLovinTest, InterstitialRetriesWaitThreeSecondsOfRealTime) {
    AppLovinManager* m = Start(R"({"mediation": {"interstitialLoadFailures": 1}})");
    // With game time stopped, a wait on scaled time would not end. The first load fails at 1
    // second, frame 60, so the retry is due near frame 240: after 62 + 175 = 237 frames there is
    // still one load, and after 247 there are two.
    Time::timeScale = 0;
    Frames(62); // start-up and the first, failing load
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 1);
    Frames(175);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 1);
    Frames(10);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Interstitial), 2);
    Frames(35);
    EXPECT_TRUE(MarloAds::IsLoaded(MarloAdKind::Interstitial));
    EXPECT_EQ(m->retryInterstitalCount, 1);
}

TEST_F(AppLovinTest, ARewardedLoadFailureReloadsOnceThenTellsTheReadyCallback) {
    AppLovinManager* m = Start(R"({"mediation": {"rewardedLoadFailures": 100}})");
    int ready = 7;
    m->callbackRewardVideoReady = [&](int r) { ready = r; };
    m->callbackLoadAndShow = true;
    // One reload is allowed here, against three for interstitials, and ten seconds leave time for
    // more. Once it has failed too, the ready callback gets 0 and the load-and-show flag is
    // cleared.
    Frames(60 * 10);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Rewarded), 2);
    EXPECT_EQ(m->retryCount, 1);
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(m->callbackLoadAndShow);
    EXPECT_TRUE(Logged("RewardAd_OnLoadFailed Ad :: Error = 204 :: Ad Unit ID = " + RewardUnit()));
}

TEST_F(AppLovinTest, ASuccessfulCloseResetsTheRewardedRetryAndReportsTheReward) {
    AppLovinManager* m = Start(R"({"mediation": {"rewardedLoadFailures": 1}})");
    // 100 frames are 1.67 seconds: kit up at 0.5, first load failed at 1, reload done at 1.5.
    // There is no room for a three-second wait, so the rewarded reload has to start at once.
    Frames(100); // start, a failed load, the one reload succeeds
    ASSERT_TRUE(MarloAds::IsLoaded(MarloAdKind::Rewarded));
    EXPECT_EQ(m->retryCount, 1);
    int result = -5;
    m->callbackRewardVideo = [&](int r) { result = r; };
    // The show goes straight to the mediation with the wrapper's own request, because ShowRewardAd
    // answers 1 without showing anything.
    MarloAds::ShowRewarded(m->_ShowRewardedAdRequest);
    Frames(3);
    EXPECT_TRUE(Logged("Displayed Rewarded Ad :: Ad Unit ID = " + RewardUnit()));
    EXPECT_TRUE(Logged("Received Reward :: Reward = 1 reward :: Ad Unit ID = " + RewardUnit()));
    EXPECT_TRUE(Logged("Closed Rewarded Ad :: Ad Unit ID = " + RewardUnit()));
    EXPECT_EQ(m->retryCount, 0);
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("MarloKit", "LogRewardedVideoEnded", e));
    // No ad type was set on the wrapper in this test, so the event carries None.
    EXPECT_EQ(e.Arg("AdsType"), "None");
    Frames(2); // the result follows 0.02 s later
    EXPECT_EQ(result, 1);
    EXPECT_EQ(MarloAds::LoadCount(MarloAdKind::Rewarded), 3); // the next one is loading
}

TEST_F(AppLovinTest, TheInterstitialCloseAndDisplayFailureAnswerThePendingCallback) {
    AppLovinManager* m = Start();
    Frames(64);
    int result = 7;
    m->callbackIntertitial = [&](int r) { result = r; };
    m->adsType = AdsType::InterStageEnd;
    MarloAds::ShowInterstitial(m->_ShowInterAdRequest);
    Frames(3);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Logged("Displayed Inter Ad :: Ad Unit ID = " + InterUnit()));
    EXPECT_TRUE(Logged("Closed Inter Ad :: Ad Unit ID = " + InterUnit()));
    ServiceEvent e;
    ASSERT_TRUE(ServiceLog::Last("MarloKit", "LogInterstitialEnded", e));
    EXPECT_EQ(e.Arg("AdsType"), "InterStageEnd");

    m->callbackIntertitial = [&](int r) { result = r; };
    // The close has just started a new load, which takes half a second, so this show fails at
    // once. The result still held 1 from the first show, so -1 proves that the second one
    // answered.
    MarloAds::ShowInterstitial(m->_ShowInterAdRequest); // the next one is still loading
    Frames(1);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Logged("Failed To Display Inter Ad :: Error = " + std::to_string(MarloAds::kErrorNotLoaded)));
}

TEST_F(AppLovinTest, ShowRequestsCallBackWithOneBeforeReturning) {
    AppLovinManager* m = Start();
    // No frame runs in this test, so an answer that waited for one would leave these at 0.
    int inter = 0, reward = 0;
    m->ShowInterAd(AdsType::InterClearNext, [&](int r) { inter = r; });
    EXPECT_EQ(inter, 1);
    m->ShowRewardAd(AdsType::RvSkipStage, [&](int r) { reward = r; });
    EXPECT_EQ(reward, 1);
    EXPECT_FALSE(ServiceLog::Contains("MarloAds", "ShowInterstitial"));
    EXPECT_FALSE(ServiceLog::Contains("MarloAds", "ShowRewarded"));
    m->ShowInterAd(AdsType::InterReplay, nullptr); // no callback is fine
}

enum class Bought { Nothing, RemoveAds, Bundle };

struct BannerCase {
    const char* name;
    // debugAdsOn counts only while debug is set: the case Shown has it false and still gets its
    // banner.
    bool initialized, debug, debugAdsOn;
    Bought bought;
    bool show, hide;   // the mediation's banner show / hide is asked for
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct, so it has to stay in the namespace of BannerCase.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class AppLovinBanner : public AppLovinTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(AppLovinBanner, FollowsDebugInitialisationAndPurchases) {
    const BannerCase& c = GetParam();
    ServiceOptions o;
    Configure(o);
    AppLovinManager* m = AppLovinManager::instance();
    // Set directly, without starting the kit, because a finished start shows the banner by itself
    // and would blur what ShowBannerAd did.
    m->isInitializeAds = c.initialized;
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->SetDebugMode(c.debug);
    AppLovinManager::debugAdsOn = [&] { return c.debugAdsOn; };
    UserDataManager* user = UserDataManager::instance();
    user->SetBuyRemoveAds(c.bought == Bought::RemoveAds);
    user->SetBuyAllBundle(c.bought == Bought::Bundle);
    m->ShowBannerAd();
    EXPECT_EQ(ServiceLog::Contains("MarloAds", "ShowBanner"), c.show);
    EXPECT_EQ(ServiceLog::Contains("MarloAds", "HideBanner"), c.hide);
}

// Without initialisation nothing is asked for. In debug mode the ads switch alone decides, so a
// purchase does not hide the banner; outside it either purchase asks for a hide and no purchase
// for a show. The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    AppLovin, AppLovinBanner,
    ::testing::Values(BannerCase{"Shown", true, false, false, Bought::Nothing, true, false},
                      BannerCase{"NotInitialised", false, false, false, Bought::Nothing, false, false},
                      BannerCase{"BoughtRemoveAds", true, false, false, Bought::RemoveAds, false, true},
                      BannerCase{"BoughtTheBundle", true, false, false, Bought::Bundle, false, true},
                      BannerCase{"DebugWithAdsOff", true, true, false, Bought::Nothing, false, false},
                      BannerCase{"DebugWithAdsOnIgnoresThePurchase", true, true, true, Bought::RemoveAds, true, false},
                      BannerCase{"DebugNotInitialised", false, true, true, Bought::Nothing, false, false}),
    [](const ::testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

} // namespace
