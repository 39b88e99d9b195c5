#pragma once
// What the player sees of an ad. The publisher SDK and the ad mediation hand every
// full-screen ad (rewarded video or interstitial) to the presenter in force and learn from
// it when the player closed it and whether the video ran to its end. Banners and native
// slots are only drawn (labelled rectangles); they have no outcome.
//
// The configuration picks one ("presenter" in ServiceConfig.h): UiAdPresenter, the app's,
// draws a full-screen overlay (placement name, countdown, close button) and calls
// `onClosed` when the countdown ends (true) or the close button is tapped early (false);
// CountdownAdPresenter, the tests', shows nothing and answers after its countdown of real
// time, as a viewer that waits would. A presenter may
// call `onClosed` at any time after Show returns, at most once per Show; the services hand
// the outcome to the game on a later frame either way.
#include <functional>
#include <string>

struct AdSlotRect {
    float x = 0, y = 0, width = 0, height = 0;   // design pixels, origin at the top left
};

class AdPresenter {
public:
    using Closed = std::function<void(bool watchedToEnd)>;
    virtual ~AdPresenter() = default;

    // One full-screen ad; `seconds` is the countdown (0: as short as the presenter can).
    virtual void Show(const std::string& placement, bool isRewarded, float seconds, Closed onClosed) = 0;
    // Takes the current full-screen ad away without waiting (its onClosed gets false).
    virtual void Close() = 0;

    // Banner ("banner") and native slots ("mini_video", "load_msg"): drawn until hidden.
    virtual void ShowSlot(const std::string& placement, const AdSlotRect& rect) { (void)placement; (void)rect; }
    virtual void HideSlot(const std::string& placement) { (void)placement; }
    // A page of the publisher (user agreement, privacy policy, exit page, more games).
    virtual void ShowPage(const std::string& page) { (void)page; }

    // The store's confirmation of a purchase: the product's title and price with a buy and
    // a cancel button. `answer(true)` when the player buys, `answer(false)` when they cancel;
    // a player who does neither is simulated: after `seconds` of real time the presenter
    // answers `simulatedChoice`. At most one answer per call. The store hands the outcome to
    // the game on a later frame either way. This default answers at once, as the simulated
    // player would.
    using Confirmed = std::function<void(bool buy)>;
    virtual void ShowPurchase(const std::string& title, const std::string& price, float seconds, bool simulatedChoice,
                              Confirmed answer) {
        (void)title;
        (void)price;
        (void)seconds;
        if (answer) answer(simulatedChoice);
    }
};
