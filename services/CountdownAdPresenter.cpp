/*
 * Stands in for a viewer: ads and purchases are logged and answered by a timer on ServiceClock.
 * One full-screen ad is current at a time, known by a nonzero id in showing_, and its callback is
 * used up either by the timer or by Close. Slots and pages are only logged.
 */
#include "services/CountdownAdPresenter.h"

#include "engine/scene/Log.h"
#include "services/ServiceClock.h"
#include "services/ServiceConfig.h"

void CountdownAdPresenter::Show(const std::string& placement, bool isRewarded, float seconds, Closed onClosed) {
    // The replaced ad gets its false answer before the new callback overwrites it.
    if (showing_) Close();
    int id = nextId_++;
    showing_ = id;
    onClosed_ = std::move(onClosed);
    bool early = isRewarded && ServiceConfig::Current().ClosesEarly(placement);
    // An early close answers false at half time: 5 seconds become 2.5.
    float wait = early ? seconds * 0.5f : seconds;
    Log::Infof("Ad on screen: {} ({}, {:.1f} s{})", placement, isRewarded ? "rewarded video" : "interstitial", seconds,
               early ? ", the viewer will close it early" : "");
    // The timer is not cancelled; it compares ids, so one left from a closed or replaced ad does
    // nothing. weak_from_this needs the presenter to be owned by a shared_ptr, or the ad would get
    // no answer.
    ServiceClock::Post(wait, [self = weak_from_this(), id, early, placement] {
        auto me = self.lock();
        if (!me || me->showing_ != id) return;
        me->showing_ = 0;
        Closed done = std::move(me->onClosed_);
        me->onClosed_ = nullptr;
        Log::Infof("Ad closed: {} ({})", placement, early ? "closed early" : "watched to the end");
        if (done) done(!early);
    });
}

void CountdownAdPresenter::Close() {
    if (!showing_) return;
    showing_ = 0;
    // Moved out and cleared before the call, so the callback may start another ad without losing
    // its new callback.
    Closed done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done(false);
}

void CountdownAdPresenter::ShowSlot(const std::string& placement, const AdSlotRect& rect) {
    Log::Infof("Ad slot shown: {} at {:.0f},{:.0f} {:.0f}x{:.0f}", placement, rect.x, rect.y, rect.width, rect.height);
}

void CountdownAdPresenter::HideSlot(const std::string& placement) { Log::Infof("Ad slot hidden: {}", placement); }

void CountdownAdPresenter::ShowPage(const std::string& page) { Log::Infof("Publisher page opened: {}", page); }

void CountdownAdPresenter::ShowPurchase(const std::string& title, const std::string& price, float seconds,
                                        bool simulatedChoice, Confirmed answer) {
    Log::Infof("Purchase sheet: {} {} ({:.1f} s, the player will {})", title, price, seconds,
               simulatedChoice ? "buy" : "cancel");
    // Holds only the answer, not the presenter, so Close does not affect a pending purchase.
    ServiceClock::Post(seconds, [answer = std::move(answer), simulatedChoice] {
        if (answer) answer(simulatedChoice);
    });
}
