#pragma once
// The presenter of the tests ("presenter": "countdown"), which draws nothing: a full-screen ad
// closes itself after its countdown of real time, watched to the end unless the services
// configuration names the placement among those whose video the viewer closes early (then
// it closes after half the countdown, not watched). A purchase's confirmation is answered
// after its countdown with the simulated player's choice.
#include "services/AdPresenter.h"

#include <memory>

// Make it with std::make_shared: its pending countdown holds only a weak reference.
class CountdownAdPresenter : public AdPresenter, public std::enable_shared_from_this<CountdownAdPresenter> {
public:
    void Show(const std::string& placement, bool isRewarded, float seconds, Closed onClosed) override;
    void Close() override;
    void ShowSlot(const std::string& placement, const AdSlotRect& rect) override;
    void HideSlot(const std::string& placement) override;
    void ShowPage(const std::string& page) override;
    void ShowPurchase(const std::string& title, const std::string& price, float seconds, bool simulatedChoice,
                      Confirmed answer) override;

private:
    int showing_ = 0;      // id of the ad on screen, 0 when none
    int nextId_ = 1;
    Closed onClosed_;
};
