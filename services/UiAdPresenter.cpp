/*
 * Draws ads, slots, publisher pages and the purchase sheet on one canvas and answers the callers
 * waiting on them. Show and ShowPurchase record what is on screen and fill widgets that
 * EnsureOverlay built beforehand. After that the Clock calls Tick each frame, which compares real
 * time with the recorded start. Timeouts and buttons end in the same two places, Finish and
 * AnswerPurchase, which clear the record before calling back. Widgets are reached through Refs
 * that are tested because the overlay can go away with its scene; the slot rectangles are kept
 * apart from it and drawn again on the next overlay.
 */
#include "services/UiAdPresenter.h"

#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <typeindex>

// Drives the countdown every frame (Update runs whatever the time scale) and tells the
// presenter when the overlay is destroyed with the scene. It holds the presenter weakly: a
// presenter that was replaced takes its overlay with it on the next frame.
class UiAdPresenter::Clock : public Behaviour {
public:
    std::weak_ptr<UiAdPresenter> owner;

    void Update() override {
        if (auto p = owner.lock()) p->Tick();
        else Object::Destroy(gameObject());
    }
    void OnDestroy() override {
        if (auto p = owner.lock()) p->OverlayGone();
    }
};

namespace {

constexpr int kUiLayer = 5;
const Color kDim{0.02f, 0.03f, 0.05f, 0.88f};
const Color kLight{0.92f, 0.94f, 0.98f, 1.0f};
const Color kMuted{0.62f, 0.68f, 0.78f, 1.0f};
const Color kInk{0.11f, 0.14f, 0.2f, 1.0f};
// Slot rectangles are measured in this frame, and DrawSlot uses it to find the bottom edge. It
// must agree with the scaler's referenceResolution and the literal sizes in the Build methods.
constexpr float kFrameWidth = 1080, kFrameHeight = 1920;
const Color kBannerFill{0.16f, 0.46f, 0.86f, 0.45f};
const Color kNativeFill{0.86f, 0.52f, 0.12f, 0.45f};

// The cast holds because CreateWith<RectTransform> gives the object a RectTransform as its
// transform. The layer is set on every object made here; the root is made elsewhere and sets its
// own.
RectTransform* MakeRect(const char* name, Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    go->layer = kUiLayer;
    return static_cast<RectTransform*>(go->transform());
}

// With anchors on opposite corners and zero offsets, the rectangle follows its parent's size. The
// progress fill relies on this: moving its right anchor alone changes its width.
RectTransform* Stretched(const char* name, Transform* parent) {
    RectTransform* rt = MakeRect(name, parent);
    rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rt->SetOffsetMin(Vector2(0, 0));
    rt->SetOffsetMax(Vector2(0, 0));
    return rt;
}

// A rectangle of `size` whose `pivot` sits `pos` away from the parent's point `anchor`.
RectTransform* Placed(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
    RectTransform* rt = MakeRect(name, parent);
    // Both anchors on one point make the size delta the real size, whatever the size of the
    // parent.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// Headless tools without the render module have no picture loader: plain colours then.
std::shared_ptr<Sprite> Picture(const char* path) {
    if (!Resources::HasLoader(std::type_index(typeid(Sprite)))) return nullptr;
    return Resources::Load<Sprite>(path);
}

// Taps are off unless asked for. The dims and the button backgrounds ask for them; slots, panels
// and icons do not, so they never swallow a tap.
Image* AddImage(RectTransform* rt, Color color, const char* sprite = nullptr, bool raycast = false) {
    Image* img = rt->gameObject()->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = raycast;
    if (sprite) {
        img->sprite = Picture(sprite);
        // A sprite with a border is drawn sliced, so its corners keep their shape when the
        // rectangle is larger than the picture. A sprite that did not load leaves a plain
        // rectangle in `color`.
        if (img->sprite && img->sprite->border != Vector4(0, 0, 0, 0)) img->type = ImageType::Sliced;
    }
    return img;
}

Text* AddText(RectTransform* rt, std::string text, int size, Color color, bool bold = false) {
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // Labels lie over buttons, so a label that took taps would keep them from the button's
    // background.
    t->raycastTarget = false;
    return t;
}

// A round white button with the close cross on it.
GameObject* CloseButton(Transform* parent, Vector2 anchor, Vector2 pos, std::function<void()> onTap) {
    // The anchor is also the pivot, so `pos` is the gap between the parent's corner and the
    // button's same corner: (1, 1) with (-45, -45) leaves 45 pixels to the right and above.
    RectTransform* rt = Placed("Close", parent, anchor, anchor, pos, Vector2(120, 120));
    Image* bg = AddImage(rt, Color::White(), "Image/UI/Circle_Button", true);
    Button* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    b->onClick.AddListener(std::move(onTap));
    AddImage(Placed("Icon", rt, Vector2(0.5f), Vector2(0.5f), Vector2(0, 0), Vector2(76, 76)), Color::White(), "Image/UI/Icon_Close");
    return rt->gameObject();
}

// 0 -> 1 -> 0 over `period` seconds: a picture going back and forth between two walls.
float PingPong(double t, double period) {
    // With a period of 2.6, t = 0.65 gives f = 0.25 and returns 0.5 on the way out; t = 1.3
    // returns 1; t = 1.95 gives f = 0.75 and returns 0.5 on the way back.
    double f = std::fmod(t / period, 1.0);
    return static_cast<float>(f < 0.5 ? f * 2.0 : 2.0 - f * 2.0);
}

// Matches "banner" anywhere in the name, in lower case only. It picks the slot's colour and
// caption; the position comes from the rectangle alone.
bool IsBanner(const std::string& placement) { return placement.find("banner") != std::string::npos; }

} // namespace

// ---- the overlay ----------------------------------------------------------------------------

GameObject* UiAdPresenter::overlay() const { return ui_.overlay.get(); }
GameObject* UiAdPresenter::adRoot() const { return ui_.ad.get(); }
GameObject* UiAdPresenter::closeButton() const { return ui_.close.get(); }
GameObject* UiAdPresenter::pageRoot() const { return ui_.page.get(); }
GameObject* UiAdPresenter::pageCloseButton() const { return ui_.pageClose.get(); }
GameObject* UiAdPresenter::purchaseRoot() const { return ui_.purchase.get(); }
GameObject* UiAdPresenter::purchaseBuyButton() const { return ui_.buy.get(); }
GameObject* UiAdPresenter::purchaseCancelButton() const { return ui_.cancel.get(); }

// A hidden slot's object is still returned, only inactive, so a non-null result does not mean the
// slot is on screen; IsSlotShown tells that.
GameObject* UiAdPresenter::slotObject(const std::string& placement) const {
    auto it = slotObjects_.find(placement);
    return it == slotObjects_.end() ? nullptr : it->second.get();
}

void UiAdPresenter::EnsureOverlay() {
    if (ui_.overlay) return;
    // The old Refs and slot objects belonged to an overlay that is gone. slots_ is left alone,
    // because the loop at the end draws the shown slots again from it.
    ui_ = Parts{};
    slotObjects_.clear();
    GameObject* root = GameObject::CreateWith<RectTransform>(kOverlayName);
    root->layer = kUiLayer;
    root->dontDestroyOnLoad = true;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1080, 1920);
    scaler->screenMatchMode = CanvasScreenMatchMode::Expand; // the whole frame on screen, as the game's canvases
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvas->Refresh();
    // The presenter must already be owned by a shared_ptr here. Otherwise weak_from_this is empty
    // and the Clock destroys the new overlay at its first Update.
    root->AddComponent<Clock>()->owner = weak_from_this();
    ui_.overlay = root;

    // Slot rectangles and the ad's parts are in design pixels of the 1080 x 1920 frame,
    // centred on a screen of another shape; the dims cover the whole screen.
    Transform* top = root->transform();
    // The order of these children is the drawing order: slots lowest, then page, purchase sheet
    // and ad on top. Both slot parents must exist before DrawSlot runs.
    ui_.slots = Placed("Slots", top, Vector2(0.5f), Vector2(0.5f), Vector2(0, 0), Vector2(kFrameWidth, kFrameHeight))->gameObject();
    // Spans the whole screen, unlike Slots, so its lower edge is the screen's even where the frame
    // ends above it.
    ui_.bottomSlots = Stretched("BottomSlots", top)->gameObject();
    BuildPage(static_cast<RectTransform*>(top));
    BuildPurchase(static_cast<RectTransform*>(top));
    BuildAd(static_cast<RectTransform*>(top));
    for (auto& [placement, rect] : slots_) DrawSlot(placement, rect);
}

void UiAdPresenter::BuildAd(RectTransform* top) {
    // The listeners hold the presenter weakly. A strong hold would let the overlay keep a replaced
    // presenter alive, and the Clock would never find it expired.
    std::weak_ptr<UiAdPresenter> self = weak_from_this();
    RectTransform* ad = Stretched("Ad", top);
    ui_.ad = ad->gameObject();
    AddImage(ad, kDim, nullptr, true); // takes the taps meant for the game under it
    RectTransform* frame = Placed("Frame", ad, Vector2(0.5f), Vector2(0.5f), Vector2(0, 0), Vector2(1080, 1920));

    RectTransform* badge = Placed("Countdown", frame, Vector2(0, 1), Vector2(0, 1), Vector2(50, -50), Vector2(560, 110));
    AddImage(badge, Color::White(), "Image/UI/Tip_Bg");
    ui_.countdown = AddText(Stretched("Text", badge), "", 44, Color::White(), true);
    ui_.close = CloseButton(frame, Vector2(1, 1), Vector2(-45, -45), [self] {
        if (auto p = self.lock()) p->Finish(false, "closed by the player");
    });

    RectTransform* panel = Placed("Video", frame, Vector2(0.5f), Vector2(0.5f), Vector2(0, 40), Vector2(940, 1160));
    AddImage(panel, Color::White(), "Image/UI/Panel_Dark");
    const Vector2 upper(0.5f, 1), mid(0.5f);
    ui_.kind = AddText(Placed("Kind", panel, upper, mid, Vector2(0, -100), Vector2(860, 90)), "", 56, kLight, true);
    ui_.placement = AddText(Placed("Placement", panel, upper, mid, Vector2(0, -185), Vector2(860, 60)), "", 40, kMuted);

    RectTransform* screen = Placed("Screen", panel, Vector2(0.5f), Vector2(0.5f), Vector2(0, 20), Vector2(840, 520));
    AddImage(screen, Color(0.04f, 0.05f, 0.08f, 1));
    // UpdateAd moves the centre up to 330 sideways and 170 up or down: (840 - 180) / 2 and (520 -
    // 180) / 2. The icon thus touches the walls without crossing them, so a change of either size
    // needs new numbers there.
    RectTransform* picture = Placed("Picture", screen, Vector2(0.5f), Vector2(0.5f), Vector2(0, 0), Vector2(180, 180));
    AddImage(picture, Color::White(), "Image/UI/Icon_Video");
    ui_.picture = picture;

    RectTransform* bar = Placed("Progress", panel, Vector2(0.5f), Vector2(0.5f), Vector2(0, -300), Vector2(840, 26));
    AddImage(bar, Color(1, 1, 1, 0.18f));
    RectTransform* fill = Stretched("Fill", bar);
    AddImage(fill, Color(0.36f, 0.84f, 0.44f, 1));
    ui_.progress = fill;
    ui_.hint = AddText(Placed("Hint", panel, Vector2(0.5f, 0), Vector2(0.5f), Vector2(0, 150), Vector2(860, 120)), "", 38, kMuted);
    // Built hidden; Show fills in the texts before it makes the ad visible.
    ad->gameObject()->SetActive(false);
}

void UiAdPresenter::BuildPage(RectTransform* top) {
    std::weak_ptr<UiAdPresenter> self = weak_from_this();
    RectTransform* page = Stretched("Page", top);
    ui_.page = page->gameObject();
    // Takes taps as the ad's dim does, so what lies under the page does not react while it is
    // open.
    AddImage(page, Color(0, 0, 0, 0.6f), nullptr, true);
    RectTransform* panel = Placed("Panel", page, Vector2(0.5f), Vector2(0.5f), Vector2(0, 0), Vector2(860, 900));
    AddImage(panel, Color::White(), "Image/UI/Panel");
    const Vector2 upper(0.5f, 1), mid(0.5f);
    AddText(Placed("Kind", panel, upper, mid, Vector2(0, -210), Vector2(760, 70)), "发行方页面 / Publisher page", 40, kInk);
    ui_.pageTitle = AddText(Placed("Title", panel, mid, mid, Vector2(0, 40), Vector2(760, 120)), "", 60, kInk, true);
    ui_.pageClose = CloseButton(panel, Vector2(1, 1), Vector2(-30, -30), [self] {
        if (auto p = self.lock()) p->ClosePage();
    });
    page->gameObject()->SetActive(false);
}

namespace {
GameObject* SheetButton(const char* name, Transform* parent, Vector2 pos, const char* sprite, const char* caption,
                        std::function<void()> onTap) {
    // Positions count from the panel's centre. At 340 wide, Buy at -200 covers -370 to -30 and
    // Cancel at 200 covers 30 to 370, a gap of 60 between them.
    RectTransform* rt = Placed(name, parent, Vector2(0.5f), Vector2(0.5f), pos, Vector2(340, 130));
    Image* bg = AddImage(rt, Color::White(), sprite, true);
    Button* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    b->onClick.AddListener(std::move(onTap));
    AddText(Stretched("Text", rt), caption, 40, Color::White(), true);
    return rt->gameObject();
}
} // namespace

void UiAdPresenter::BuildPurchase(RectTransform* top) {
    std::weak_ptr<UiAdPresenter> self = weak_from_this();
    RectTransform* sheet = Stretched("Purchase", top);
    ui_.purchase = sheet->gameObject();
    AddImage(sheet, Color(0, 0, 0, 0.6f), nullptr, true);
    // Anchor and pivot are both at the bottom centre, so the sheet rests on the screen's lower
    // edge whatever the screen's height.
    RectTransform* panel = Placed("Panel", sheet, Vector2(0.5f, 0), Vector2(0.5f, 0), Vector2(0, 0), Vector2(1080, 700));
    AddImage(panel, Color::White(), "Image/UI/Panel");
    const Vector2 upper(0.5f, 1), mid(0.5f);
    AddText(Placed("Kind", panel, upper, mid, Vector2(0, -80), Vector2(960, 70)), "应用商店 / Store", 40, kMuted, true);
    ui_.purchaseTitle = AddText(Placed("Title", panel, upper, mid, Vector2(0, -180), Vector2(960, 90)), "", 52, kInk, true);
    ui_.purchasePrice = AddText(Placed("Price", panel, upper, mid, Vector2(0, -280), Vector2(960, 90)), "", 64, kInk, true);
    ui_.buy = SheetButton("Buy", panel, Vector2(-200, -60), "Image/UI/Button_Green", "购买 / Buy", [self] {
        if (auto p = self.lock()) p->AnswerPurchase(true);
    });
    ui_.cancel = SheetButton("Cancel", panel, Vector2(200, -60), "Image/UI/Button_Grey", "取消 / Cancel", [self] {
        if (auto p = self.lock()) p->AnswerPurchase(false);
    });
    ui_.purchaseCountdown = AddText(Placed("Countdown", panel, Vector2(0.5f, 0), mid, Vector2(0, 120), Vector2(960, 60)), "",
                                    34, kMuted);
    sheet->gameObject()->SetActive(false);
}

void UiAdPresenter::ShowPurchase(const std::string& title, const std::string& price, float seconds, bool simulatedChoice,
                                 Confirmed answer) {
    // A sheet still open is answered as cancelled first, so its caller is not left waiting when
    // the new one takes its place.
    if (purchase_.active) AnswerPurchase(false);
    EnsureOverlay();
    purchase_ = Purchase{};
    purchase_.active = true;
    // A negative time counts as zero: the sheet then takes the simulated choice at the first Tick
    // of a later frame.
    purchase_.seconds = std::max(0.0f, seconds);
    purchase_.shownAt = Time::RealtimeSinceStartupDouble();
    purchase_.shownFrame = Time::frameCount();
    purchase_.simulatedChoice = simulatedChoice;
    purchase_.answer = std::move(answer);
    if (Text* t = ui_.purchaseTitle.get()) t->text = title;
    if (Text* t = ui_.purchasePrice.get()) t->text = price;
    // Writes the countdown before the sheet appears, so it does not show the text left from the
    // previous one.
    UpdatePurchase();
    if (GameObject* root = ui_.purchase.get()) root->SetActive(true);
    Log::Infof("Purchase sheet: {} {} ({:.1f} s, the player will {})", title, price, purchase_.seconds,
               simulatedChoice ? "buy" : "cancel");
}

void UiAdPresenter::UpdatePurchase() {
    double elapsed = Time::RealtimeSinceStartupDouble() - purchase_.shownAt;
    // Rounds up, so 4.8 s left reads 5 and the text reaches 0 only when the time is up. The 1e-6
    // absorbs rounding noise: 3.0000001 reads 3, not 4.
    int left = static_cast<int>(std::ceil(std::max(0.0, purchase_.seconds - elapsed) - 1e-6));
    if (Text* t = ui_.purchaseCountdown.get())
        t->text = fmt::format("{0} 秒后自动{1} / {2} in {0} s", left, purchase_.simulatedChoice ? "购买" : "取消",
                              purchase_.simulatedChoice ? "buying" : "cancelling");
}

void UiAdPresenter::AnswerPurchase(bool buy) {
    // A button and the timeout can both arrive for one sheet; the second finds nothing active and
    // does not answer again.
    if (!purchase_.active) return;
    // The record is taken out and reset before the callback runs, so the callback may open another
    // sheet. The reset is needed because a move leaves the plain `active` flag true.
    Purchase p = std::move(purchase_);
    purchase_ = Purchase{};
    if (GameObject* root = ui_.purchase.get()) root->SetActive(false);
    Log::Infof("Purchase sheet closed: {}", buy ? "buy" : "cancel");
    if (p.answer) p.answer(buy);
}

// ---- full-screen ads ------------------------------------------------------------------------

void UiAdPresenter::Show(const std::string& placement, bool isRewarded, float seconds, Closed onClosed) {
    // The ad being replaced is answered as not watched before the new one is recorded, so its
    // callback is not lost.
    if (ad_.active) Close();
    EnsureOverlay();
    // A fresh record has shownSeconds at -1, which no countdown reaches, so UpdateAd writes the
    // text even when the new ad starts on the second the last one showed.
    ad_ = Ad{};
    ad_.active = true;
    ad_.placement = placement;
    ad_.rewarded = isRewarded;
    // Only rewarded ads can end early; for an interstitial the configured list is not consulted.
    ad_.closesEarly = isRewarded && ServiceConfig::Current().ClosesEarly(placement);
    ad_.seconds = std::max(0.0f, seconds);
    ad_.shownAt = Time::RealtimeSinceStartupDouble();
    ad_.shownFrame = Time::frameCount();
    ad_.onClosed = std::move(onClosed);
    if (Text* t = ui_.kind.get()) t->text = isRewarded ? "激励视频 / Rewarded video" : "插屏广告 / Interstitial";
    if (Text* t = ui_.placement.get()) t->text = placement;
    if (Text* t = ui_.hint.get())
        t->text = isRewarded ? "看完视频可获得奖励\nWatch to the end for the reward" : "广告 / Advertisement";
    // Puts countdown, bar and picture at their start before the ad becomes visible; otherwise the
    // end state of the previous ad could show.
    UpdateAd(0);
    if (GameObject* ad = ui_.ad.get()) ad->SetActive(true);
    Log::Infof("Ad on screen: {} ({}, {:.1f} s{})", placement, isRewarded ? "rewarded video" : "interstitial", ad_.seconds,
               ad_.closesEarly ? ", the viewer will close it early" : "");
}

void UiAdPresenter::Close() {
    if (ad_.active) Finish(false, "taken away");
}

// The purchase sheet goes first, and its answer may call Show. That ad then carries this frame's
// number, so the rest of this Tick only updates it and cannot finish it.
void UiAdPresenter::Tick() {
    if (purchase_.active && Time::frameCount() > purchase_.shownFrame) {
        if (Time::RealtimeSinceStartupDouble() - purchase_.shownAt >= purchase_.seconds) AnswerPurchase(purchase_.simulatedChoice);
        else UpdatePurchase();
    }
    if (!ad_.active) return;
    double elapsed = Time::RealtimeSinceStartupDouble() - ad_.shownAt;
    // Never inside the frame of Show: the caller is still setting up around it.
    if (Time::frameCount() > ad_.shownFrame) {
        // Tested before the full time, so one long frame cannot turn an early close into a watched
        // ad. For a 10 s ad the early close comes at 5 s, and a jump from 4 s to 11 s still
        // answers false.
        if (ad_.closesEarly && elapsed >= ad_.seconds * 0.5) return Finish(false, "closed early by the viewer");
        if (elapsed >= ad_.seconds) return Finish(true, "watched to the end");
    }
    UpdateAd(elapsed);
}

void UiAdPresenter::UpdateAd(double elapsed) {
    int left = static_cast<int>(std::ceil(std::max(0.0, ad_.seconds - elapsed) - 1e-6));
    // The text is formatted only when the whole second changes. shownSeconds is also what
    // SecondsLeft reports.
    if (left != ad_.shownSeconds) {
        ad_.shownSeconds = left;
        if (Text* t = ui_.countdown.get()) t->text = fmt::format("剩余 {0} 秒 / {0} s left", left);
    }
    // 3 s into a 15 s ad gives 0.2, and the fill covers a fifth of the bar. A zero-length ad shows
    // a full bar, which avoids the division.
    float done = ad_.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / ad_.seconds)) : 1.0f;
    if (RectTransform* fill = ui_.progress.get()) fill->SetAnchorMax(Vector2(done, 1));
    // The "video": the icon bouncing between the walls of its screen.
    if (RectTransform* pic = ui_.picture.get())
        pic->SetAnchoredPosition(Vector2(-330 + 660 * PingPong(elapsed, 2.6), -170 + 340 * PingPong(elapsed, 1.7)));
}

// Each ad that gets an answer gets it here, from Tick, Close, the close button or OverlayGone.
// `how` goes only to the log; the caller learns just the bool.
void UiAdPresenter::Finish(bool watchedToEnd, const char* how) {
    if (!ad_.active) return;
    // Moved out and reset first: the log and the callback below need the old record, while a Show
    // inside the callback must find no active ad.
    Ad ad = std::move(ad_);
    ad_ = Ad{};
    if (GameObject* root = ui_.ad.get()) root->SetActive(false);
    Log::Infof("Ad closed: {} ({})", ad.placement, how);
    // Last: the answer may open the next ad.
    if (ad.onClosed) ad.onClosed(watchedToEnd);
}

// ---- slots and pages --------------------------------------------------------------------------

void UiAdPresenter::ShowSlot(const std::string& placement, const AdSlotRect& rect) {
    // If either side is zero or negative the whole rectangle is replaced, its x and y included.
    AdSlotRect r = rect.width > 0 && rect.height > 0 ? rect : kDefaultSlot;
    slots_[placement] = r;
    EnsureOverlay(); // draws every slot when it makes the overlay
    // Needed when the overlay already existed. On a new one the slot has just been drawn, and this
    // call only repeats its layout.
    DrawSlot(placement, r);
    Log::Infof("Ad slot shown: {} at {:.0f},{:.0f} {:.0f}x{:.0f}", placement, r.x, r.y, r.width, r.height);
}

// Keeps one object per placement and lays it out afresh on each call, so a slot shown again with
// another rectangle moves instead of being doubled.
void UiAdPresenter::DrawSlot(const std::string& placement, const AdSlotRect& r) {
    GameObject* go = slotObject(placement);
    if (!go) {
        GameObject* slots = ui_.slots.get();
        if (!slots) return;
        // The size and position are placeholders; the code below the block sets them for new and
        // reused slots alike.
        RectTransform* rt = Placed("Slot", slots->transform(), Vector2(0, 1), Vector2(0, 1), Vector2(0, 0), Vector2(0, 0));
        rt->gameObject()->name = "Slot_" + placement;
        AddImage(rt, IsBanner(placement) ? kBannerFill : kNativeFill);
        std::string caption = (IsBanner(placement) ? "广告 " : "原生广告 ") + placement;
        Text* label = AddText(Stretched("Label", rt), caption, 40, Color::White(), true);
        label->horizontalOverflow = HorizontalWrapMode::Wrap;
        go = rt->gameObject();
        slotObjects_[placement] = go;
    }
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(Vector2(r.width, r.height));
    // A slot on the frame's bottom edge (the banner) keeps to the screen's bottom edge, as the
    // SDK's banner does on a phone taller than the frame; the others stay where the frame is.
    const bool onBottomEdge = r.y + r.height >= kFrameHeight - 0.5f;
    // The default slot ends at 1770 + 150 = 1920 and goes to the bottom parent; one ending at 1900
    // stays in the frame. The half pixel allows for rounding.
    GameObject* bottom = ui_.bottomSlots.get();
    Transform* parent = onBottomEdge && bottom ? bottom->transform() : ui_.slots.get()->transform();
    // The parent changes only when the slot moved onto or off the bottom edge. It is settled
    // before the anchors, which are relative to it.
    if (rt->parent() != parent) rt->SetParent(parent, false);
    if (parent == ui_.slots.get()->transform()) {
        rt->SetAnchors(Vector2(0, 1), Vector2(0, 1));
        rt->SetPivot(Vector2(0, 1));
        // Slot y grows downwards and the UI's y upwards, hence the minus sign.
        rt->SetAnchoredPosition(Vector2(r.x, -r.y));
    } else {
        rt->SetAnchors(Vector2(0.5f, 0), Vector2(0.5f, 0));
        rt->SetPivot(Vector2(0, 0));
        // Counts from the bottom centre to the slot's lower left corner. The default slot gives x
        // = 0 - 540 = -540 and y = 1920 - 1770 - 150 = 0, so its 1080 pixels lie centred on the
        // edge.
        rt->SetAnchoredPosition(Vector2(r.x - kFrameWidth * 0.5f, kFrameHeight - r.y - r.height));
    }
    go->SetActive(true);
}

void UiAdPresenter::HideSlot(const std::string& placement) {
    // Forgetting the rectangle keeps a rebuilt overlay from drawing the slot again. The object is
    // only switched off, ready for the next ShowSlot.
    slots_.erase(placement);
    if (GameObject* go = slotObject(placement)) go->SetActive(false);
    Log::Infof("Ad slot hidden: {}", placement);
}

// A page opened over another just replaces its name and title. Pages have no callback, so nothing
// is answered.
void UiAdPresenter::ShowPage(const std::string& page) {
    EnsureOverlay();
    page_ = page;
    if (Text* t = ui_.pageTitle.get()) t->text = page;
    if (GameObject* root = ui_.page.get()) root->SetActive(true);
    Log::Infof("Publisher page opened: {}", page);
}

void UiAdPresenter::ClosePage() {
    if (page_.empty()) return;
    Log::Infof("Publisher page closed: {}", page_);
    page_.clear();
    if (GameObject* root = ui_.page.get()) root->SetActive(false);
}

// ---- runs ---------------------------------------------------------------------------------------

void UiAdPresenter::Reset() {
    // Replacing the records destroys their callbacks uncalled. The overlay and slot objects stay,
    // inactive, for the next run to reuse.
    ad_ = Ad{};
    purchase_ = Purchase{};
    if (GameObject* go = ui_.purchase.get()) go->SetActive(false);
    page_.clear();
    slots_.clear();
    if (GameObject* go = ui_.ad.get()) go->SetActive(false);
    if (GameObject* go = ui_.page.get()) go->SetActive(false);
    for (auto& [placement, go] : slotObjects_)
        if (go) go->SetActive(false);
}

void UiAdPresenter::OverlayGone() {
    // The Refs are dropped before any callback runs, so an answer that shows something new builds
    // a fresh overlay instead of writing to the dying one.
    ui_ = Parts{};
    slotObjects_.clear();
    page_.clear();
    if (purchase_.active) {
        Purchase p = std::move(purchase_);
        purchase_ = Purchase{};
        // The sheet cannot be answered by its buttons any more, so it counts as cancelled; while
        // the app quits the callback is dropped.
        if (!Scene::quitting && p.answer) p.answer(false);
    }
    if (!ad_.active) return;
    // The services still wait for this ad (one full-screen ad at a time): answer it, not
    // watched, rather than leave every later ad refused. Not while the app quits.
    if (Scene::quitting) {
        ad_ = Ad{};
        return;
    }
    Log::Infof("Ad overlay removed while {} was on screen", ad_.placement);
    Finish(false, "its overlay was removed");
}
