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

#include <filesystem>

namespace {
std::shared_ptr<AdPresenter>& PresenterSlot() {
    static std::shared_ptr<AdPresenter> p;
    return p;
}
double g_configuredAt = 0;
} // namespace

void Services::Configure(const ServiceOptions& options) {
    std::string dir = options.dataDir.empty() ? Application::persistentDataPath : options.dataDir;
    ServiceConfig config;
    if (!dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        config = ServiceConfig::LoadFile(dir + "/services.json");
        ServiceLog::Open(dir + "/events.jsonl");
    } else {
        ServiceLog::Open(std::string());
    }
    config.Apply(options);
    ServiceConfig::Current() = config;

    g_configuredAt = Time::RealtimeSinceStartupDouble();
    ServiceClock::Reset();
    ServiceClock::Install();
    Qv::ADManager().Reset(g_configuredAt);
    MarloAds::Reset();
    GameAnalytics::Reset();
    LocalNotifications::Reset();
    Haptics::ResetCount();
    Localization::Reset();
    Log::Infof("Services: channel '{}', language {}, {} placement(s) not ready, exit page {}", config.channel, config.lang,
               config.adsUnready.size(), config.supportsExitPage ? "supported" : "not supported");
}

void Services::SetAdPresenter(std::shared_ptr<AdPresenter> presenter) { PresenterSlot() = std::move(presenter); }

AdPresenter& Services::Presenter() {
    auto& p = PresenterSlot();
    if (!p) p = std::make_shared<CountdownAdPresenter>();
    return *p;
}

double Services::ConfiguredAt() { return g_configuredAt; }
