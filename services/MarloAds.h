#pragma once
// The ad mediation SDK behind the publisher kit (stand-in). It comes up on the first frame
// after the kit is initialised and runs the "when initialized" actions then. A load
// answers after the configured load time: the first N loads of a kind fail when the
// configuration says so (or a test asks with FailNextLoads), the others succeed. A show
// of a loaded interstitial or rewarded video goes through the AdPresenter; the banner is a
// slot. Every call is written to the service log; answers come on later frames.
#include "services/MarloAdRequests.h"

#include <functional>
#include <memory>
#include <string>

class MarloAds {
public:
    static constexpr int kErrorNoFill = 204;
    static constexpr int kErrorNotLoaded = -24;

    static void WhenInitialized(std::function<void()> action);
    static bool IsInitialized();

    // The banner's load answers go to the load request registered for it.
    static void SetBannerLoadRequest(std::shared_ptr<MarloLoadRequest> request);

    static void LoadInterstitial(std::shared_ptr<MarloLoadRequest> request);
    static void ShowInterstitial(std::shared_ptr<MarloShowRequest> request);
    static void LoadRewarded(std::shared_ptr<MarloLoadRequest> request);
    static void ShowRewarded(std::shared_ptr<MarloShowRequest> request);
    static void ShowBanner(std::shared_ptr<MarloShowRequest> request);
    static void HideBanner();
    static void ShowMediationDebugger();

    static const std::string& AdUnitId(MarloAdKind kind);

    // ---- stand-in controls and state (tools, tests; not logged) ----
    static void FailNextLoads(MarloAdKind kind, int count);
    static bool IsLoaded(MarloAdKind kind);
    static bool IsBannerShown();
    static int LoadCount(MarloAdKind kind);
    // Back to the start of a run (Services::Configure).
    static void Reset();
};
