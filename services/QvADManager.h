#pragma once
// The publisher SDK's ad manager: every ad by placement name. Rewarded videos and
// interstitials are shown full screen through the services' AdPresenter; the outcome
// reaches the callback on a later frame, never inside Open. Banner and native slots are
// drawn until closed.
//
// Stand-in rules: a placement is ready unless the configuration lists it as unready (or a
// test says otherwise with SetReady); whether an interstitial may open at a level follows
// the configured level rule; only one full-screen ad is on screen at a time (a second Open
// answers Failed).
#include "services/AdPresenter.h"
#include "services/QvTypes.h"

#include <map>
#include <set>
#include <string>

class QvADManager {
public:
    void Open(const std::string& placement, QvAdCallback callback = nullptr);
    bool IsReady(const std::string& placement);
    bool MayOpenInLevel(const std::string& placement, int level);
    void Close(const std::string& placement);
    void OpenNativeInSlot(const AdSlotRect& slot, const std::string& placement);
    // Opens the native ad as soon as the placement has one (at once when it is ready).
    void OpenNativeInSlotWhenReady(const AdSlotRect& slot, const std::string& placement);
    // The splash ad's states; the stand-in's splash closes a moment after start-up.
    void SetSplashCallback(QvSplashCallback callback);

    static QvAdKind KindOf(const std::string& placement);

    // ---- stand-in controls and state (tools, tests; not logged) ----
    void SetReady(const std::string& placement, bool ready);
    bool ReadyNow(const std::string& placement) const;
    // The full-screen ad on screen, or "".
    const std::string& Showing() const { return showing_; }
    bool IsSlotOpen(const std::string& placement) const { return slots_.count(placement) > 0; }
    bool IsSlotWaiting(const std::string& placement) const { return waitingSlots_.count(placement) > 0; }

    // Back to the start of a run (Services::Configure).
    void Reset(double now);

private:
    void ShowSlot(const AdSlotRect& slot, const std::string& placement);
    void Poll();

    std::map<std::string, bool> readyOverride_;
    std::string showing_;
    int showToken_ = 0;
    std::set<std::string> slots_;
    std::map<std::string, AdSlotRect> waitingSlots_;
    QvSplashCallback splash_;
    long long splashRegisteredFrame_ = 0;
    double splashAt_ = 0;
    bool splashDone_ = false;
};
