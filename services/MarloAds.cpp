/*
 * Simulates ad loading and showing: a load marks its kind as loaded or failed after a delay, and a
 * show uses up the loaded ad, hands it to the presenter and reports through the request's
 * callbacks. Answers are posted to the service clock and carry the generation they were made in,
 * so those still pending at a Reset do nothing. Actions waiting for start-up are held in a list
 * until a poll finds the kit initialized.
 */
#include "services/MarloAds.h"

#include "engine/scene/Log.h"
#include "services/MarloKit.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

#include <vector>

namespace {
struct KindState {
    bool loaded = false;
    bool loading = false;
    // Goes down by one with each failed answer: at 2, the next two loads fail and the third
    // succeeds.
    int failuresLeft = 0;
    int loads = 0;
};

struct AdsState {
    KindState inter, rewarded;
    std::vector<std::function<void()>> whenInitialized;
    bool initialized = false;
    bool pollInstalled = false;
    bool bannerShown = false;
    std::shared_ptr<MarloLoadRequest> bannerLoad;
    int generation = 0; // answers of an earlier run are dropped
};

AdsState& S() {
    static AdsState s;
    return s;
}

KindState& StateOf(MarloAdKind kind) { return kind == MarloAdKind::Rewarded ? S().rewarded : S().inter; }

void PollInitialized() {
    auto& s = S();
    // The poll stays installed, so after the first success this return makes it idle.
    if (s.initialized || s.whenInitialized.empty()) return;
    if (!MarloKit::InitializedNow()) return;
    s.initialized = true;
    // The list is moved out and the flag set before any action runs, so an action that calls
    // WhenInitialized again is posted and does not grow the list being walked.
    auto actions = std::move(s.whenInitialized);
    s.whenInitialized.clear();
    for (auto& a : actions) a();
}

void Load(MarloAdKind kind, std::shared_ptr<MarloLoadRequest> request) {
    auto& k = StateOf(kind);
    ++k.loads;
    k.loading = true;
    int gen = S().generation;
    ServiceClock::Post(ServiceConfig::Current().mediationLoadSeconds, [kind, request, gen] {
        if (gen != S().generation) return;
        auto& st = StateOf(kind);
        st.loading = false;
        const std::string& unit = MarloAds::AdUnitId(kind);
        if (st.failuresLeft > 0) {
            --st.failuresLeft;
            // Also clears an ad loaded earlier, so a failed reload leaves nothing to show.
            st.loaded = false;
            if (request && request->onLoadFailed) request->onLoadFailed(unit, MarloAds::kErrorNoFill);
            return;
        }
        st.loaded = true;
        if (request && request->onLoaded) request->onLoaded(unit);
    });
}

void Show(MarloAdKind kind, std::shared_ptr<MarloShowRequest> request) {
    auto& k = StateOf(kind);
    const std::string& unit = MarloAds::AdUnitId(kind);
    int gen = S().generation;
    if (!k.loaded) {
        // The unit id is captured as a copy, and the failure is posted like the other answers, so
        // the caller is not called back from within its own show call.
        ServiceClock::Post(0, [request, unit, gen] {
            if (gen == S().generation && request && request->onFailedToDisplay)
                request->onFailedToDisplay(unit, MarloAds::kErrorNotLoaded);
        });
        return;
    }
    k.loaded = false; // an ad is shown once; the game loads the next
    bool rewarded = kind == MarloAdKind::Rewarded;
    // Posted before the presenter starts, so onDisplayed is queued ahead of onHidden even if the
    // presenter closes the ad at once.
    ServiceClock::Post(0, [request, unit, gen] {
        if (gen == S().generation && request && request->onDisplayed) request->onDisplayed(unit);
    });
    Services::Presenter().Show(unit, rewarded, ServiceConfig::Current().adSeconds, [request, unit, rewarded, gen](bool watched) {
        ServiceClock::Post(0, [request, unit, rewarded, watched, gen] {
            if (gen != S().generation || !request) return;
            // The reward is reported before onHidden, so the game already knows of it when the ad
            // closes. A rewarded video closed early gets onHidden alone.
            if (rewarded && watched && request->onReceivedReward) request->onReceivedReward(unit, "1 reward");
            if (request->onHidden) request->onHidden(unit);
        });
    });
}
} // namespace

const std::string& MarloAds::AdUnitId(MarloAdKind kind) {
    // Static, so the references returned stay valid for the whole run.
    static const std::string inter = "marlo-cn-interstitial-01", rewarded = "marlo-cn-rewarded-01", banner = "marlo-cn-banner-01";
    switch (kind) {
    case MarloAdKind::Interstitial: return inter;
    case MarloAdKind::Rewarded: return rewarded;
    case MarloAdKind::Banner: return banner;
    }
    return inter;
}

void MarloAds::WhenInitialized(std::function<void()> action) {
    ServiceLog::Append("MarloAds", "WhenInitialized");
    if (!action) return;
    auto& s = S();
    // Once the kit is up the poll does no more work, so a late action is posted here directly.
    if (s.initialized) {
        int gen = s.generation;
        ServiceClock::Post(0, [action, gen] { if (gen == S().generation) action(); });
        return;
    }
    s.whenInitialized.push_back(std::move(action));
    // One poll serves the whole list, however many actions are waiting.
    if (!s.pollInstalled) {
        s.pollInstalled = true;
        ServiceClock::Every(PollInitialized);
    }
}

bool MarloAds::IsInitialized() { return S().initialized; }

void MarloAds::SetBannerLoadRequest(std::shared_ptr<MarloLoadRequest> request) {
    ServiceLog::Append("MarloAds", "SetBannerLoadRequest");
    S().bannerLoad = std::move(request);
}

void MarloAds::LoadInterstitial(std::shared_ptr<MarloLoadRequest> request) {
    ServiceLog::Append("MarloAds", "LoadInterstitial", {{"adUnitId", AdUnitId(MarloAdKind::Interstitial)}});
    Load(MarloAdKind::Interstitial, std::move(request));
}

void MarloAds::ShowInterstitial(std::shared_ptr<MarloShowRequest> request) {
    ServiceLog::Append("MarloAds", "ShowInterstitial", {{"adUnitId", AdUnitId(MarloAdKind::Interstitial)}});
    Show(MarloAdKind::Interstitial, std::move(request));
}

void MarloAds::LoadRewarded(std::shared_ptr<MarloLoadRequest> request) {
    ServiceLog::Append("MarloAds", "LoadRewarded", {{"adUnitId", AdUnitId(MarloAdKind::Rewarded)}});
    Load(MarloAdKind::Rewarded, std::move(request));
}

void MarloAds::ShowRewarded(std::shared_ptr<MarloShowRequest> request) {
    ServiceLog::Append("MarloAds", "ShowRewarded", {{"adUnitId", AdUnitId(MarloAdKind::Rewarded)}});
    Show(MarloAdKind::Rewarded, std::move(request));
}

void MarloAds::ShowBanner(std::shared_ptr<MarloShowRequest> request) {
    ServiceLog::Append("MarloAds", "ShowBanner", {{"adUnitId", AdUnitId(MarloAdKind::Banner)}});
    (void)request;
    auto& s = S();
    // Only the change from hidden to shown simulates a load. A repeated call passes the slot to
    // the presenter again and gives no further load answer; after HideBanner the next show loads
    // anew.
    bool first = !s.bannerShown;
    s.bannerShown = true;
    Services::Presenter().ShowSlot("marlo_banner", AdSlotRect{0, 1770, 1080, 150});
    if (!first) return;
    // The request registered now gets this answer, even if SetBannerLoadRequest replaces it before
    // the load time is over.
    auto load = s.bannerLoad;
    int gen = s.generation;
    ServiceClock::Post(ServiceConfig::Current().mediationLoadSeconds, [load, gen] {
        if (gen == S().generation && load && load->onLoaded) load->onLoaded(AdUnitId(MarloAdKind::Banner));
    });
}

void MarloAds::HideBanner() {
    ServiceLog::Append("MarloAds", "HideBanner", {{"adUnitId", AdUnitId(MarloAdKind::Banner)}});
    // The presenter is told only when a banner is up; a repeated hide is just logged.
    if (S().bannerShown) Services::Presenter().HideSlot("marlo_banner");
    S().bannerShown = false;
}

void MarloAds::ShowMediationDebugger() {
    ServiceLog::Append("MarloAds", "ShowMediationDebugger");
    Services::Presenter().ShowPage("mediation_debugger");
}

// Replaces the number of failures still due, including one from the configuration, and does not
// add to it. Banner loads have no simulated failure, so that kind is ignored.
void MarloAds::FailNextLoads(MarloAdKind kind, int count) {
    if (kind != MarloAdKind::Banner) StateOf(kind).failuresLeft = count;
}
bool MarloAds::IsLoaded(MarloAdKind kind) { return kind != MarloAdKind::Banner && StateOf(kind).loaded; }
bool MarloAds::IsBannerShown() { return S().bannerShown; }
int MarloAds::LoadCount(MarloAdKind kind) { return StateOf(kind).loads; }

void MarloAds::Reset() {
    auto& s = S();
    // Taken before the state is replaced, because a fresh AdsState starts again at 0 and old
    // answers could match it. For example, 3 becomes 4, and an answer posted under 3 is dropped.
    int gen = s.generation + 1;
    s = AdsState{};
    s.generation = gen;
    // Read from the current configuration, so a new one must be in place before Reset is called.
    s.inter.failuresLeft = ServiceConfig::Current().interstitialLoadFailures;
    s.rewarded.failuresLeft = ServiceConfig::Current().rewardedLoadFailures;
}
