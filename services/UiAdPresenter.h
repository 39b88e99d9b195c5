#pragma once
// The on-screen presenter: what the player sees of an ad, drawn with the UI widgets on an
// overlay canvas of its own ("AdOverlay": screen-space overlay, sortingOrder 1000, scaled
// from 1080 x 1920 at match 0.5), made on first use and kept for the run.
//
//   full-screen ad  a dim over everything (it takes every tap, so the game under it gets
//                   none), a video panel with a moving picture and a progress bar, the kind
//                   and placement name, a countdown in whole seconds and a close button in
//                   the top-right corner. The countdown runs on real time, so it goes on
//                   while the game is paused (time scale 0). At its end the overlay closes and
//                   answers watched (true); the close button answers false at once. A rewarded
//                   placement that the configuration lists in "videoClosedEarly" is closed by
//                   the simulated viewer after half its countdown (false), as the countdown
//                   presenter does, so a run on screen shows every branch.
//   slots           banners and native ads as labelled translucent rectangles at their design
//                   rectangles (origin top left), under the full-screen ad. They take no taps:
//                   they mark where the ad would be without changing what the game receives.
//   pages           publisher pages as a panel with the page name and a close button.
//   purchases       the store's confirmation: a sheet with the product, its price, a buy and
//                   a cancel button and a countdown; at its end the simulated player's choice
//                   is the answer.
//
// An answer never comes inside Show: the earliest is on the next frame. Services::Configure
// installs it when the configuration says "presenter": "screen" (see ServiceConfig.h).
// Make it with std::make_shared: its buttons and per-frame clock hold weak references.
#include "engine/scene/Ref.h"
#include "services/AdPresenter.h"

#include <map>
#include <memory>
#include <string>

class GameObject;
class RectTransform;
class Text;

class UiAdPresenter : public AdPresenter, public std::enable_shared_from_this<UiAdPresenter> {
public:
    static constexpr int kSortingOrder = 1000;
    static constexpr const char* kOverlayName = "AdOverlay";

    void Show(const std::string& placement, bool isRewarded, float seconds, Closed onClosed) override;
    void Close() override;
    void ShowSlot(const std::string& placement, const AdSlotRect& rect) override;
    void HideSlot(const std::string& placement) override;
    void ShowPage(const std::string& page) override;
    // Takes the publisher page away (its close button does the same).
    void ClosePage();
    void ShowPurchase(const std::string& title, const std::string& price, float seconds, bool simulatedChoice,
                      Confirmed answer) override;
    // The purchase sheet's buttons.
    void AnswerPurchase(bool buy);

    // Forgets the ad, slots and page on screen without answering: a new run of the services
    // (their callbacks belong to the run before).
    void Reset();

    // ---- state (tools, tests) ----
    bool IsShowing() const { return ad_.active; }
    const std::string& ShowingPlacement() const { return ad_.placement; }
    // The whole seconds the countdown reads now (0 when no ad is on screen).
    int SecondsLeft() const { return ad_.active ? ad_.shownSeconds : 0; }
    bool IsSlotShown(const std::string& placement) const { return slots_.count(placement) > 0; }
    // The page on screen, or "".
    const std::string& PageShown() const { return page_; }
    bool IsPurchaseShown() const { return purchase_.active; }
    GameObject* purchaseRoot() const;
    GameObject* purchaseBuyButton() const;
    GameObject* purchaseCancelButton() const;
    // The overlay and its parts; null before first use and after the scene was emptied.
    GameObject* overlay() const;
    GameObject* adRoot() const;
    GameObject* closeButton() const;
    GameObject* pageRoot() const;
    GameObject* pageCloseButton() const;
    GameObject* slotObject(const std::string& placement) const;

    // An empty slot rectangle (the publisher's own banner call gives none) is drawn here.
    static constexpr AdSlotRect kDefaultSlot{0, 1770, 1080, 150};

private:
    class Clock;
    struct Ad {
        bool active = false;
        std::string placement;
        bool rewarded = false;
        bool closesEarly = false;
        float seconds = 0;
        double shownAt = 0;
        long long shownFrame = 0;
        int shownSeconds = -1;
        Closed onClosed;
    };
    struct Purchase {
        bool active = false;
        float seconds = 0;
        double shownAt = 0;
        long long shownFrame = 0;
        bool simulatedChoice = true;
        Confirmed answer;
    };
    struct Parts {
        Ref<GameObject> overlay, slots, bottomSlots, page, ad, close, pageClose, purchase, buy, cancel;
        Ref<Text> kind, placement, countdown, hint, pageTitle, purchaseTitle, purchasePrice, purchaseCountdown;
        Ref<RectTransform> picture, progress;
    };

    // Makes the overlay when there is none (first use, or the scene was emptied).
    void EnsureOverlay();
    void BuildAd(RectTransform* frame);
    void BuildPage(RectTransform* frame);
    void BuildPurchase(RectTransform* frame);
    void UpdatePurchase();
    void DrawSlot(const std::string& placement, const AdSlotRect& rect);
    // Per frame, from the overlay's clock.
    void Tick();
    void UpdateAd(double elapsed);
    // Takes the ad off the screen and answers.
    void Finish(bool watchedToEnd, const char* how);
    // The overlay went away with the scene: what was on it is gone.
    void OverlayGone();

    Ad ad_;
    Purchase purchase_;
    Parts ui_;
    std::map<std::string, AdSlotRect> slots_;
    std::map<std::string, Ref<GameObject>> slotObjects_;
    std::string page_;
};
