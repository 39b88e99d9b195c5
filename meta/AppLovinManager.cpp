/*
 * Manages the banner, interstitial and rewarded ads of the MarloAds service. InitializeAds builds
 * the request objects, whose callbacks lead back to the handlers here, and starts loading once the
 * service reports that it is ready. The handlers log each event, reload or retry, and pass a
 * numeric result to a stored callback. ShowInterAd and ShowRewardAd stay outside that flow: they
 * log the occasion and answer the caller at once.
 */
#include "meta/AppLovinManager.h"

#include "core/GameManager.h"
#include "data/UserDataManager.h"
#include "services/MarloAds.h"
#include "services/MarloKit.h"

namespace {
// For example, head "Error = ", code 5 and id "abc" give "Error = 5 :: Ad Unit ID = abc".
std::string Joined(const char* head, int code, const std::string& id) {
    return head + std::to_string(code) + " :: Ad Unit ID = " + id;
}

// An SDK callback bound to a handler of this manager; it does nothing once the manager is gone.
template <typename... A>
std::function<void(A...)> Bound(AppLovinManager* manager, void (AppLovinManager::*handler)(A...)) {
    // Captures a Ref instead of the raw pointer, because a request may outlive the manager; the
    // pointer is looked up again at every call.
    return [self = Ref<AppLovinManager>(manager), handler](A... a) {
        if (AppLovinManager* m = self.get()) (m->*handler)(a...);
    };
}
} // namespace

// Has to run before any load or show call, since those pass these shared requests on. Running it
// again replaces all six with new objects.
void AppLovinManager::CreateRequests() {
    _LoadCallbackInterAdRequest = std::make_shared<MarloLoadRequest>();
    _LoadCallbackInterAdRequest->onLoaded = Bound(this, &AppLovinManager::InterAd_OnLoaded);
    _LoadCallbackInterAdRequest->onLoadFailed = Bound(this, &AppLovinManager::InterAd_OnLoadFailed);
    _ShowInterAdRequest = std::make_shared<MarloShowRequest>();
    _ShowInterAdRequest->onDisplayed = Bound(this, &AppLovinManager::InterAd_OnDisplayed);
    _ShowInterAdRequest->onHidden = Bound(this, &AppLovinManager::InterAd_OnHidden);
    _ShowInterAdRequest->onFailedToDisplay = Bound(this, &AppLovinManager::InterAd_OnFailedToDisplay);

    _LoadCallbackRewardedAdRequest = std::make_shared<MarloLoadRequest>();
    _LoadCallbackRewardedAdRequest->onLoaded = Bound(this, &AppLovinManager::RewardAd_OnLoaded);
    _LoadCallbackRewardedAdRequest->onLoadFailed = Bound(this, &AppLovinManager::RewardAd_OnLoadFailed);
    _ShowRewardedAdRequest = std::make_shared<MarloShowRequest>();
    _ShowRewardedAdRequest->onDisplayed = Bound(this, &AppLovinManager::RewardAd_OnDisplayed);
    _ShowRewardedAdRequest->onHidden = Bound(this, &AppLovinManager::RewardAd_OnHidden);
    _ShowRewardedAdRequest->onFailedToDisplay = Bound(this, &AppLovinManager::RewardAd_OnFailedToDisplay);
    _ShowRewardedAdRequest->onReceivedReward = Bound(this, &AppLovinManager::OnReceivedReward);

    _LoadCallbackBannerAdRequest = std::make_shared<MarloLoadRequest>();
    _LoadCallbackBannerAdRequest->onLoaded = Bound(this, &AppLovinManager::BannerAd_OnLoaded);
    _LoadCallbackBannerAdRequest->onLoadFailed = Bound(this, &AppLovinManager::BannerAd_OnLoadFailed);
    _ShowBannerAdRequest = std::make_shared<MarloShowRequest>();
    _ShowBannerAdRequest->onClicked = Bound(this, &AppLovinManager::BannerAd_OnClicked);
    _ShowBannerAdRequest->onFailedToDisplay = Bound(this, &AppLovinManager::BannerAd_OnFailedToDisplay);
    // The banner's load request is handed over here once, whereas the interstitial and rewarded
    // ones go along with each load call.
    MarloAds::SetBannerLoadRequest(_LoadCallbackBannerAdRequest);
}

// The requests are created before the callback is registered, so they exist whether it runs at
// once or later.
void AppLovinManager::InitializeAds() {
    Log::Info("InitializeAds");
    CreateRequests();
    Ref<AppLovinManager> self(this);
    MarloAds::WhenInitialized([self] {
        AppLovinManager* m = self.get();
        if (!m) return;
        // Must be set before ShowBannerAd below, which returns early while it is false.
        m->isInitializeAds = true;
        Log::Info("AppLovin WhenInitialized");
        m->LoadInterstitialAd();
        m->LoadRewardedAd();
        m->ShowBannerAd();
    });
}

// Nothing is shown (the publisher serves every visible ad); the occasion is logged so that a
// person reading the log, and a test, can see which ones the game asked for.
void AppLovinManager::ShowInterAd(AdsType type, Callback callback) {
    Log::Info(std::string("AppLovinManager ShowInterAd ") + EnumName(type));
    // Runs before this method returns and passes the same 1 that InterAd_OnHidden reports for a
    // closed ad. An empty callback is allowed.
    if (callback) callback(1);
}

void AppLovinManager::ShowRewardAd(AdsType type, Callback callback) {
    Log::Info(std::string("AppLovinManager ShowRewardAd ") + EnumName(type));
    // 1 is also the result that CallRewardCallbackLater delivers after a reward was received, so
    // the caller sees the reward as earned without a video.
    if (callback) callback(1);
}

// In debug mode the banner needs debugAdsOn to be set and to return true, and purchases are not
// looked at. Otherwise either purchase suppresses it. In both cases nothing is shown before the
// service is initialized.
void AppLovinManager::ShowBannerAd() {
    bool debug = GameManager::IsInstance() && GameManager::instance()->IsDebugMode();
    if (debug && !(debugAdsOn && debugAdsOn())) return;
    if (!isInitializeAds) return;
    if (!debug) {
        UserDataManager* user = UserDataManager::instance();
        if (user && (user->BuyRemoveAds() || user->BuyAllBundle())) {
            // Hides as well as returning, so calling this again after a purchase takes down a
            // banner that is already up. With no UserDataManager there is no purchase to check and
            // the banner is shown.
            HIdeBannerAd();
            return;
        }
    }
    MarloAds::ShowBanner(_ShowBannerAdRequest);
}

void AppLovinManager::HIdeBannerAd() { MarloAds::HideBanner(); }

void AppLovinManager::LoadInterstitialAd() { MarloAds::LoadInterstitial(_LoadCallbackInterAdRequest); }

void AppLovinManager::LoadRewardedAd() { MarloAds::LoadRewarded(_LoadCallbackRewardedAdRequest); }

void AppLovinManager::ShowRewardedVideo() { MarloAds::ShowRewarded(_ShowRewardedAdRequest); }

// ---- banner ----------------------------------------------------------------------------------

void AppLovinManager::BannerAd_OnLoaded(const std::string& adUnitId) {
    Log::Info("BannerAd_OnLoaded Ad :: Ad Unit ID = " + adUnitId);
}

void AppLovinManager::BannerAd_OnLoadFailed(const std::string& adUnitId, int errorCode) {
    Log::Info(Joined("BannerAd_OnLoadFailed Ad :: Error = ", errorCode, adUnitId));
}

void AppLovinManager::BannerAd_OnClicked(const std::string& adUnitId) {
    Log::Info("Clicked Banner Ad :: Ad Unit ID = " + adUnitId);
}

void AppLovinManager::BannerAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode) {
    MarloKit::LogError(Joined("Failed To Display Banner Ad :: Error = ", errorCode, adUnitId));
}

// ---- interstitial ------------------------------------------------------------------------------

void AppLovinManager::InterAd_OnLoaded(const std::string& adUnitId) {
    Log::Info("InterAd_OnLoaded Ad :: Ad Unit ID = " + adUnitId);
}

void AppLovinManager::InterAd_OnLoadFailed(const std::string& adUnitId, int errorCode) {
    std::string line = Joined("InterAd_OnLoadFailed Ad :: Error = ", errorCode, adUnitId);
    MarloKit::LogVerbose(line);
    Log::Info(line);
    // The same as count >= kMaxInterstitialRetries. If the limit were 3, failures arriving at
    // counts 0, 1 and 2 would each schedule a retry, and the next one would report 0 to the
    // waiting callback.
    if (retryInterstitalCount > kMaxInterstitialRetries - 1) {
        // The stored callback is moved out and cleared before it is called, so it runs at most
        // once and a new one stored during the call is not wiped afterwards. The other handlers
        // follow the same pattern.
        if (Callback cb = std::move(callbackIntertitial)) {
            callbackIntertitial = nullptr;
            cb(0);
        }
        return;
    }
    ++retryInterstitalCount;
    StartCoroutine(RetryInterstitialLater());
}

// Puts a pause between attempts, so that a failing load is not requested again from inside its own
// failure handler.
Routine AppLovinManager::RetryInterstitialLater() {
    co_await WaitForSecondsRealtime(kInterstitialRetrySeconds);
    LoadInterstitialAd();
}

void AppLovinManager::InterAd_OnDisplayed(const std::string& adUnitId) {
    Log::Info("Displayed Inter Ad :: Ad Unit ID = " + adUnitId);
}

void AppLovinManager::InterAd_OnHidden(const std::string& adUnitId) {
    MarloKit::LogInterstitialEnded({{"AdsType", EnumName(adsType)}});
    Log::Info("Closed Inter Ad :: Ad Unit ID = " + adUnitId);
    // The next ad is requested before the callback runs, so the reload does not depend on what the
    // callback does.
    LoadInterstitialAd();
    if (Callback cb = std::move(callbackIntertitial)) {
        callbackIntertitial = nullptr;
        cb(1);
    }
}

void AppLovinManager::InterAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode) {
    Log::Info(Joined("Failed To Display Inter Ad :: Error = ", errorCode, adUnitId));
    LoadInterstitialAd();
    if (Callback cb = std::move(callbackIntertitial)) {
        callbackIntertitial = nullptr;
        // -1 sets a display failure apart from 0, the result when loading was given up. The reload
        // above does not count as a retry.
        cb(-1);
    }
}

// ---- rewarded ----------------------------------------------------------------------------------

void AppLovinManager::RewardAd_OnLoaded(const std::string& adUnitId) {
    Log::Info("RewardAd_OnLoaded Ad :: Ad Unit ID = " + adUnitId);
    // The flag is cleared before showing, so one request shows one video; loads that merely refill
    // the stock, such as the one after closing, stay silent.
    if (callbackLoadAndShow) {
        callbackLoadAndShow = false;
        ShowRewardedVideo();
    }
}

void AppLovinManager::RewardAd_OnLoadFailed(const std::string& adUnitId, int errorCode) {
    Log::Info(Joined("RewardAd_OnLoadFailed Ad :: Error = ", errorCode, adUnitId));
    // Allows one immediate retry: the first failure finds 0, raises it to 1 and loads again, and
    // the second reports 0. The show-when-loaded flag survives the retry, so a retry that succeeds
    // still shows the video.
    if (retryCount <= 0) {
        ++retryCount;
        LoadRewardedAd();
        return;
    }
    callbackLoadAndShow = false;
    if (Callback cb = std::move(callbackRewardVideoReady)) {
        callbackRewardVideoReady = nullptr;
        cb(0);
    }
}

void AppLovinManager::RewardAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode) {
    Log::Info(Joined("Failed To Display Rewarded Ad :: Error = ", errorCode, adUnitId));
    // Uses the same counter as load failures, so a failed load followed by a failed display
    // already exhausts the single retry. RewardAd_OnHidden resets it.
    if (retryCount <= 0) {
        ++retryCount;
        LoadRewardedAd();
        return;
    }
    callbackLoadAndShow = false;
    if (Callback cb = std::move(callbackRewardVideoReady)) {
        callbackRewardVideoReady = nullptr;
        cb(0);
    }
}

void AppLovinManager::RewardAd_OnDisplayed(const std::string& adUnitId) {
    Log::Info("Displayed Rewarded Ad :: Ad Unit ID = " + adUnitId);
}

void AppLovinManager::OnReceivedReward(const std::string& adUnitId, const std::string& reward) {
    Log::Info("Received Reward :: Reward = " + reward + " :: Ad Unit ID = " + adUnitId);
    // Only recorded here; the game hears of it through CallRewardCallbackLater once the ad has
    // been closed.
    rewardResult = 1;
}

void AppLovinManager::RewardAd_OnHidden(const std::string& adUnitId) {
    MarloKit::LogRewardedVideoEnded({{"AdsType", EnumName(adsType)}});
    Log::Info("Closed Rewarded Ad :: Ad Unit ID = " + adUnitId);
    // Reset before the reload below, so that the next video starts with its own retry.
    retryCount = 0;
    callbackLoadAndShow = false;
    LoadRewardedAd();
    StartCoroutine(CallRewardCallbackLater());
}

// The wait lets a reward reported shortly after the close still count: if OnReceivedReward arrives
// within kRewardCallbackSeconds, the callback gets 1. If no reward was recorded it gets 0.
Routine AppLovinManager::CallRewardCallbackLater() {
    co_await WaitForSecondsRealtime(kRewardCallbackSeconds);
    if (Callback cb = std::move(callbackRewardVideo)) {
        callbackRewardVideo = nullptr;
        int result = rewardResult;
        // The next video has to earn its own reward.
        rewardResult = 0;
        // Called last, with a copy of the result, so a callback that starts another video finds
        // the stored state already cleared.
        cb(result);
    }
}
