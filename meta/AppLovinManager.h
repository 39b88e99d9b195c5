#pragma once
// Wrapper of the ad mediation SDK reached through the publisher kit. It starts the SDK once
// the kit is up, keeps an interstitial and a rewarded video loaded (interstitial load
// failures retry at most three times per run, 3 s apart; rewarded failures once until the
// next successful close) and shows or hides the banner by the purchases.
//
// Its show requests serve no ad in this edition: every video the player sees goes through
// the publisher (KavoManager). ShowInterAd and ShowRewardAd call back with 1 before they
// return, so the flows that use them go on as if the ad had been seen.
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>

struct MarloLoadRequest;
struct MarloShowRequest;

class AppLovinManager : public SceneSingleton<AppLovinManager> {
public:
    using Callback = std::function<void(int)>;

    void InitializeAds();
    void ShowInterAd(AdsType type, Callback callback);
    void ShowRewardAd(AdsType type, Callback callback);
    void ShowBannerAd();
    void HIdeBannerAd();
    void LoadInterstitialAd();
    void LoadRewardedAd();

    // SDK callbacks (registered by InitializeAds).
    void BannerAd_OnLoaded(const std::string& adUnitId);
    void BannerAd_OnLoadFailed(const std::string& adUnitId, int errorCode);
    void BannerAd_OnClicked(const std::string& adUnitId);
    void BannerAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode);
    void InterAd_OnLoaded(const std::string& adUnitId);
    void InterAd_OnLoadFailed(const std::string& adUnitId, int errorCode);
    void InterAd_OnDisplayed(const std::string& adUnitId);
    void InterAd_OnHidden(const std::string& adUnitId);
    void InterAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode);
    void RewardAd_OnLoaded(const std::string& adUnitId);
    void RewardAd_OnLoadFailed(const std::string& adUnitId, int errorCode);
    void RewardAd_OnDisplayed(const std::string& adUnitId);
    void RewardAd_OnHidden(const std::string& adUnitId);
    void RewardAd_OnFailedToDisplay(const std::string& adUnitId, int errorCode);
    void OnReceivedReward(const std::string& adUnitId, const std::string& reward);

    // The screen manager's debug ads switch (banner allowed in debug mode); the screen side
    // sets it. Empty reads false.
    static inline std::function<bool()> debugAdsOn;

    std::shared_ptr<MarloShowRequest> _ShowRewardedAdRequest, _ShowInterAdRequest, _ShowBannerAdRequest;
    std::shared_ptr<MarloLoadRequest> _LoadCallbackRewardedAdRequest, _LoadCallbackInterAdRequest, _LoadCallbackBannerAdRequest;
    Callback callbackIntertitial;
    Callback callbackRewardVideo;
    Callback callbackRewardVideoReady;
    int rewardResult = 0;
    int retryCount = 0;
    int retryInterstitalCount = 0;
    bool callbackLoadAndShow = false;
    AdsType adsType = AdsType::None;
    bool isInitializeAds = false;

    static constexpr int kMaxInterstitialRetries = 3;
    static constexpr float kInterstitialRetrySeconds = 3.0f;
    static constexpr float kRewardCallbackSeconds = 0.02f;

    static void Reflect(TypeBuilder<AppLovinManager>&) {}

private:
    void CreateRequests();
    void ShowRewardedVideo();
    Routine RetryInterstitialLater();
    Routine CallRewardCallbackLater();
};
