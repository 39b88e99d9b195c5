/*
 * Starts a fresh run of the services: builds the configuration from the file and the options,
 * makes it current and resets each service. It also holds the presenter in use, either built from
 * the configuration or handed in by a caller. The order in Configure matters: the new
 * configuration has to be current before the presenter is chosen and the store is reset, because
 * both read it.
 */
#include "services/Services.h"

#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "services/CountdownAdPresenter.h"
#include "services/GameAnalytics.h"
#include "services/Haptics.h"
#include "services/LocalNotifications.h"
#include "services/Localization.h"
#include "services/MarloAds.h"
#include "services/MarloKit.h"
#include "services/Qv.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Store.h"
#include "services/UiAdPresenter.h"

#include <filesystem>

namespace {
struct PresenterSlot {
    std::shared_ptr<AdPresenter> presenter;
    bool setByCaller = false; // SetAdPresenter: Configure leaves it alone
};

PresenterSlot& Slot() {
    static PresenterSlot s;
    return s;
}

std::shared_ptr<AdPresenter> MakeConfiguredPresenter() {
    if (ServiceConfig::Current().presenter == "screen") return std::make_shared<UiAdPresenter>();
    return std::make_shared<CountdownAdPresenter>();
}

// After a new configuration: the kind it names, with nothing of the last run on screen.
void InstallConfiguredPresenter() {
    PresenterSlot& s = Slot();
    if (s.setByCaller) return;
    // Null for an empty slot as well as for another kind of presenter; both then lead to a newly
    // built one.
    auto onScreen = std::dynamic_pointer_cast<UiAdPresenter>(s.presenter);
    if (onScreen) onScreen->Reset(); // a presenter let go takes its overlay away on the next frame
    bool wantScreen = ServiceConfig::Current().presenter == "screen";
    // The on-screen presenter is reused after its Reset, whereas a countdown presenter is rebuilt
    // even when the configured name has not changed.
    if (onScreen && wantScreen) return;
    s.presenter = MakeConfiguredPresenter();
}

double g_configuredAt = 0;
} // namespace

void Services::Configure(const ServiceOptions& options) {
    std::string dir = options.dataDir.empty() ? Application::persistentDataPath : options.dataDir;
    ServiceConfig config;
    if (!dir.empty()) {
        std::error_code ec;
        // The error_code form does not throw for a folder that cannot be made, so start-up goes
        // on.
        std::filesystem::create_directories(dir, ec);
        config = ServiceConfig::LoadFile(dir + "/services.json");
        ServiceLog::Open(dir + "/events.jsonl");
    } else {
        ServiceLog::Open(std::string());
    }
    config.Apply(options);
    ServiceConfig::Current() = config;

    // One reading serves both ConfiguredAt and the ad manager, so they count from the same moment.
    g_configuredAt = Time::RealtimeSinceStartupDouble();
    ServiceClock::Reset();
    ServiceClock::Install();
    InstallConfiguredPresenter();
    Qv::ADManager().Reset(g_configuredAt);
    MarloAds::Reset();
    GameAnalytics::Reset();
    LocalNotifications::Reset();
    Haptics::ResetCount();
    Localization::Reset();
    Store::Reset(dir);
    Log::Infof("Services: channel '{}', language {}, {} placement(s) not ready, exit page {}, ads shown by the {} presenter, "
               "store {}",
               config.channel, config.lang, config.adsUnready.size(), config.supportsExitPage ? "supported" : "not supported",
               config.presenter, Store::IsPurchasingEnabled() ? "selling (purchases " + config.store.outcome + ")" : "off");
}

void Services::SetAdPresenter(std::shared_ptr<AdPresenter> presenter) {
    PresenterSlot& s = Slot();
    // Null clears the flag and empties the slot; the next Presenter call then builds the
    // configured one.
    s.setByCaller = presenter != nullptr;
    s.presenter = std::move(presenter);
}

AdPresenter& Services::Presenter() {
    PresenterSlot& s = Slot();
    // Also covers a call before the first Configure, when the slot is still empty.
    if (!s.presenter) s.presenter = MakeConfiguredPresenter();
    return *s.presenter;
}

double Services::ConfiguredAt() { return g_configuredAt; }
