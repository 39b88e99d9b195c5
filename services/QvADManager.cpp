/*
 * Opens ads by placement: the name decides the kind, readiness is checked, and then banners and
 * natives go to slots while other kinds go to the presenter as full-screen ads, one at a time.
 * Results are posted to the service clock and not called from within Open. Poll shows waiting
 * slots once they are ready and fires the splash callback; Reset installs it, so neither happens
 * before Reset has run.
 */
#include "services/QvADManager.h"

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"
#include "services/ServiceLog.h"
#include "services/Services.h"

namespace {
bool EndsWith(const std::string& s, const std::string& tail) {
    // The length is compared first, since the unsigned subtraction would wrap for a shorter
    // string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* KindName(QvAdKind k) {
    switch (k) {
    case QvAdKind::RewardedVideo: return "video";
    case QvAdKind::Interstitial: return "interstitial";
    case QvAdKind::Banner: return "banner";
    case QvAdKind::Native: return "native";
    }
    return "?";
}

void Answer(const QvAdCallback& callback, ADResult result, QvAdParams params) {
    if (!callback) return;
    ServiceClock::Post(0, [callback, result, params = std::move(params)] { callback(result, params); });
}
} // namespace

QvAdKind QvADManager::KindOf(const std::string& placement) {
    if (placement == "banner") return QvAdKind::Banner;
    if (placement == "mini_video" || placement == "load_msg") return QvAdKind::Native;
    // So "box_mfzs" is a rewarded video, while a name that matches no rule is an interstitial.
    if (EndsWith(placement, "_mfzs") || placement == "skin") return QvAdKind::RewardedVideo;
    return QvAdKind::Interstitial;
}

bool QvADManager::ReadyNow(const std::string& placement) const {
    // A value from SetReady wins over the configuration, in both directions, until Reset.
    if (auto it = readyOverride_.find(placement); it != readyOverride_.end()) return it->second;
    return !ServiceConfig::Current().IsUnready(placement);
}

void QvADManager::SetReady(const std::string& placement, bool ready) { readyOverride_[placement] = ready; }

void QvADManager::Open(const std::string& placement, QvAdCallback callback) {
    ServiceLog::Append("Qv", "Open", {{"placement", placement}});
    QvAdKind kind = KindOf(placement);
    QvAdParams params{{"placement", placement}, {"kind", KindName(kind)}};
    if (!ReadyNow(placement)) {
        Answer(callback, ADResult::NotReady, params);
        return;
    }
    if (kind == QvAdKind::Banner || kind == QvAdKind::Native) {
        ShowSlot(AdSlotRect{}, placement);
        Answer(callback, ADResult::Success, params);
        return;
    }
    // A second full-screen ad is refused, not queued; the ad on screen keeps running.
    if (!showing_.empty()) {
        Log::Infof("Qv: '{}' cannot open while '{}' is on screen", placement, showing_);
        Answer(callback, ADResult::Failed, params);
        return;
    }
    bool rewarded = kind == QvAdKind::RewardedVideo;
    // Numbers this show so that its close can be told from that of an earlier one. If Reset raises
    // the number from 4 to 5, the close of show 4 is ignored and its callback gets no answer.
    int token = ++showToken_;
    // Set before the presenter is called, so a close reported at once still finds it and clears
    // it.
    showing_ = placement;
    Services::Presenter().Show(placement, rewarded, ServiceConfig::Current().adSeconds,
                               [this, token, rewarded, callback, params](bool watchedToEnd) mutable {
                                   if (token != showToken_) return; // a later ad took the screen
                                   showing_.clear();
                                   params.insert_or_assign("watched", std::string(1, watchedToEnd ? '1' : '0'));
                                   // An interstitial succeeds however it ends; a rewarded video
                                   // closed early answers Failed.
                                   ADResult r = !rewarded || watchedToEnd ? ADResult::Success : ADResult::Failed;
                                   Answer(callback, r, params);
                               });
}

bool QvADManager::IsReady(const std::string& placement) {
    ServiceLog::Append("Qv", "IsReady", {{"placement", placement}});
    return ReadyNow(placement);
}

bool QvADManager::MayOpenInLevel(const std::string& placement, int level) {
    ServiceLog::Append("Qv", "MayOpenInLevel", {{"placement", placement}, {"level", level}});
    return ServiceConfig::Current().MayOpenAtLevel(placement, level);
}

void QvADManager::Close(const std::string& placement) {
    ServiceLog::Append("Qv", "Close", {{"placement", placement}});
    // Without this, Poll would still show the slot once the placement became ready.
    waitingSlots_.erase(placement);
    if (slots_.erase(placement)) Services::Presenter().HideSlot(placement);
    // The name is not cleared here; the close callback given to the presenter in Open does that
    // and sends the answer.
    if (!showing_.empty() && showing_ == placement) Services::Presenter().Close();
}

void QvADManager::ShowSlot(const AdSlotRect& slot, const std::string& placement) {
    // A direct show replaces a waiting one; otherwise Poll would show the slot again with the
    // older rectangle.
    waitingSlots_.erase(placement);
    slots_.insert(placement);
    Services::Presenter().ShowSlot(placement, slot);
}

void QvADManager::OpenNativeInSlot(const AdSlotRect& slot, const std::string& placement) {
    ServiceLog::Append("Qv", "OpenNativeInSlot",
                       {{"placement", placement}, {"x", slot.x}, {"y", slot.y}, {"w", slot.width}, {"h", slot.height}});
    if (ReadyNow(placement)) ShowSlot(slot, placement);
}

void QvADManager::OpenNativeInSlotWhenReady(const AdSlotRect& slot, const std::string& placement) {
    ServiceLog::Append("Qv", "OpenNativeInSlotWhenReady",
                       {{"placement", placement}, {"x", slot.x}, {"y", slot.y}, {"w", slot.width}, {"h", slot.height}});
    // A second request for a placement still waiting replaces its rectangle.
    if (ReadyNow(placement)) ShowSlot(slot, placement);
    else waitingSlots_[placement] = slot;
}

void QvADManager::SetSplashCallback(QvSplashCallback callback) {
    ServiceLog::Append("Qv", "SetSplashCallback");
    splash_ = std::move(callback);
    // Poll needs a later frame than this one, so the callback does not run in the frame that
    // registers it, even when the splash time has already passed.
    splashRegisteredFrame_ = Time::frameCount();
}

void QvADManager::Poll() {
    for (auto it = waitingSlots_.begin(); it != waitingSlots_.end();) {
        if (ReadyNow(it->first)) {
            // Key and rectangle are copied because erase destroys the entry. The iterator has
            // moved on before ShowSlot runs, whose own erase then finds nothing.
            std::string placement = it->first;
            AdSlotRect rect = it->second;
            it = waitingSlots_.erase(it);
            ShowSlot(rect, placement);
        } else {
            ++it;
        }
    }
    if (!splashDone_ && splash_ && Time::frameCount() > splashRegisteredFrame_ &&
        Time::RealtimeSinceStartupDouble() >= splashAt_) {
        // Set before the call, so the splash is reported once per Reset; a callback registered
        // afterwards is not called.
        splashDone_ = true;
        // Runs a copy, so the callback may register another one without destroying itself while it
        // runs.
        auto cb = splash_;
        cb(SplashState::Close, "");
    }
}

void QvADManager::Reset(double now) {
    readyOverride_.clear();
    showing_.clear();
    // Raised, not set back to 0, so closes from before the reset cannot match a new show.
    ++showToken_;
    slots_.clear();
    waitingSlots_.clear();
    splash_ = nullptr;
    splashDone_ = false;
    splashRegisteredFrame_ = 0;
    // The time passed in must be real time since start-up, which Poll compares with: 10 with a
    // splash of 2 seconds is due at 12.
    splashAt_ = now + ServiceConfig::Current().splashSeconds;
    // The clock was reset with everything else: poll again.
    ServiceClock::Every([this] { Poll(); });
}
