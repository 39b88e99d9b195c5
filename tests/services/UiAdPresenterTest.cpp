// The on-screen ad presenter on a headless 1080 x 1920 frame: the countdown on real frames
// (also with the game paused), the close button tapped through the event system, the dim
// that keeps taps from the game, the viewer that closes early, slots and pages, the overlay
// removed with the scene, and how Services::Configure picks the presenter.
#include "ServiceFixture.h"

#include "engine/EngineOptions.h"
#include "engine/EngineTypes.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "services/CountdownAdPresenter.h"
#include "services/Qv.h"
#include "services/ServiceConfig.h"
#include "services/UiAdPresenter.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>

using namespace service_test;

namespace {

// Drives an ad presenter through real frames and checks what it draws, when it answers and what it
// leaves behind. Each test shows an ad, slot, page or purchase sheet, advances time with Frames,
// and reads the result from the scene objects, the rendered pixels and the answers vector. The
// fixture starts the renderer before the UI module and releases its presenter before either is
// shut down. Input, Time and the scene are global, so whatever a test changes there has to be
// undone in TearDown. Sixty frames count as one second throughout, and the frame counts below
// depend on that.
class UiAdPresenterTest : public ServiceFixture {
protected:
    // Runs once for each suite, and UiAdPresenterEarly inherits it, so registration has to bear
    // being repeated in one process.
    static void SetUpTestSuite() { RegisterEngineTypes(); }

    void SetUp() override {
        ServiceFixture::SetUp();
        Input::Reset();
        EngineOptions o;
        o.headless = true;
        // The frame has the size of the design, so one screen pixel is one design pixel;
        // DesignRect and the pixel positions in the tests rely on this.
        o.renderWidth = 1080;
        o.renderHeight = 1920;
        // A failed assertion here ends SetUp, and the test body is then not run without a
        // renderer.
        ASSERT_TRUE(RenderModule::Init(o));
        UiModule::Init(o);
        UiModule::Reset();
        presenter = std::make_shared<UiAdPresenter>();
    }

    void TearDown() override {
        // The paused test leaves the scale at 0; being static, it would freeze scaled time in the
        // tests that follow.
        Time::timeScale = 1;
        // Released while the scene, the UI and the renderer still exist. Services may hold a
        // second reference when a test has passed this presenter to SetAdPresenter.
        presenter.reset();
        ServiceFixture::TearDown();
        Input::Reset();
        UiModule::Reset();
        RenderModule::Shutdown();
    }

    // Shows an ad whose answers are counted.
    void ShowAd(const std::string& placement, bool rewarded, float seconds) {
        // The callback captures the fixture, so it must not be called after the fixture is gone.
        // It appends true for watched and false for not watched, which lets a test check the
        // number and order of answers as well as their values.
        presenter->Show(placement, rewarded, seconds, [this](bool watched) { answers.push_back(watched); });
    }

    // A null object, a wrong path or a missing text component gives a message holding the path, so
    // the comparison fails readably instead of crashing.
    static std::string TextOf(GameObject* go, const char* path) {
        Transform* t = go ? go->transform()->Find(path) : nullptr;
        ::Text* text = t ? t->gameObject()->GetComponent<::Text>() : nullptr;
        return text ? text->text : "<no text at " + std::string(path) + ">";
    }

    // The screen point (origin bottom left) at the centre of a UI object.
    static Vector2 ScreenCentre(GameObject* go) {
        // Layout has to be brought up to date first, or an object made or resized since the last
        // frame would give an old rectangle.
        Canvas::ForceUpdateCanvases();
        auto* rt = static_cast<RectTransform*>(go->transform());
        const Rect r = rt->rect();
        // The rectangle is in the object's local space with its origin at the pivot, so the centre
        // is worked out from x, y and size before it is transformed.
        Vector3 w = rt->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0));
        return go->GetComponentInParent<Canvas>()->WorldToScreenPoint(w);
    }

    // The object's rectangle in design pixels, origin top left: x, y, width, height.
    static Rect DesignRect(GameObject* go) {
        Canvas::ForceUpdateCanvases();
        auto* rt = static_cast<RectTransform*>(go->transform());
        Vector3 c[4];
        // Corner 0 is the bottom left and corner 2 the top right, which is enough for a rectangle
        // that is not rotated.
        rt->GetWorldCorners(c);
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        Vector2 lo = canvas->WorldToScreenPoint(c[0]), hi = canvas->WorldToScreenPoint(c[2]);
        // Flips y from bottom up to top down: a strip whose top edge is at screen y 150 gets 1920
        // - 150 = 1770. The fixed 1920 makes this valid only for the fixture's own frame size.
        return Rect{lo.x, 1920 - hi.y, hi.x - lo.x, hi.y - lo.y};
    }

    // Press and release fall in separate frames so that the event system sees both. A tap
    // therefore uses up two frames of any countdown that is running.
    void Tap(Vector2 p) {
        Input::InjectTouchDown(0, p);
        Frames(1);
        Input::InjectTouchUp(0, p);
        Frames(1);
    }

    // The colour drawn at a design point (origin top left) in the last frame.
    struct Rgba {
        int r, g, b, a;
    };
    Rgba PixelAt(int x, int y) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(RenderSystem::Instance().ReadPixels(px, w, h));
        // A point outside the frame gives -1 in each channel, a value no drawn pixel can have.
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        // Four bytes a pixel, rows from the top: at width 1080 the point (540, 1845) starts at
        // byte (1845 * 1080 + 540) * 4 = 7972560.
        const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::shared_ptr<UiAdPresenter> presenter;
    std::vector<bool> answers;
};

TEST_F(UiAdPresenterTest, TheCountdownRunsOutOnRealFramesAndAnswersWatchedOnce) {
    ShowAd("box_mfzs", true, 3);
    GameObject* overlay = presenter->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->name, "AdOverlay");
    // Keeps the overlay through a scene load; Scene::Clear still removes it, as a later test
    // shows.
    EXPECT_TRUE(overlay->dontDestroyOnLoad);
    Canvas* canvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder, 1000);
    ASSERT_NE(overlay->GetComponent<CanvasScaler>(), nullptr);
    EXPECT_EQ(overlay->GetComponent<CanvasScaler>()->screenMatchMode, CanvasScreenMatchMode::Expand); // as the game's canvases

    GameObject* ad = presenter->adRoot();
    ASSERT_TRUE(ad && ad->activeInHierarchy());
    EXPECT_EQ(presenter->ShowingPlacement(), "box_mfzs");
    EXPECT_EQ(TextOf(ad, "Frame/Video/Placement"), "box_mfzs");
    EXPECT_EQ(TextOf(ad, "Frame/Video/Kind"), "激励视频 / Rewarded video");
    EXPECT_EQ(presenter->SecondsLeft(), 3);
    EXPECT_EQ(TextOf(ad, "Frame/Countdown/Text"), "剩余 3 秒 / 3 s left");
    // A caller may still be setting up its own state when Show returns, so the answer has to wait
    // for a later frame.
    EXPECT_TRUE(answers.empty()) << "never inside Show";

    Transform* picture = ad->transform()->Find("Frame/Video/Screen/Picture");
    ASSERT_NE(picture, nullptr);
    Frames(1);
    Vector2 before = static_cast<RectTransform*>(picture)->anchoredPosition();
    Frames(60); // one second of real time
    // 61 frames have run and about 1.98 s remain; the count is rounded up, so it reads 2.
    EXPECT_EQ(presenter->SecondsLeft(), 2);
    EXPECT_EQ(TextOf(ad, "Frame/Countdown/Text"), "剩余 2 秒 / 2 s left");
    EXPECT_NE(static_cast<RectTransform*>(picture)->anchoredPosition(), before) << "the video moves";
    // 161 frames in all, about 2.68 s: the last second is showing and no answer is due yet.
    Frames(100);
    EXPECT_EQ(presenter->SecondsLeft(), 1);
    EXPECT_TRUE(answers.empty());

    // 191 frames in all, about 3.18 s.
    Frames(30); // past three seconds
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(presenter->IsShowing());
    // The ad's objects are switched off and not destroyed, which is why this pointer can still be
    // read.
    EXPECT_FALSE(ad->activeInHierarchy());
    Frames(200);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(Logged("Ad closed: box_mfzs (watched to the end)"));
}

// Opens an ad from its Update once `armed` (as a game screen does in a tap handler).
class AdCaller : public Behaviour {
public:
    std::function<void()> open;
    void Update() override {
        // Empties the member before making the call, so the handler runs once even though Update
        // comes every frame.
        if (open) std::exchange(open, nullptr)();
    }
};

TEST_F(UiAdPresenterTest, AnAdOfNoSecondsIsOnScreenForOneFrame) {
    ShowAd("game_win", false, 0);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(TextOf(presenter->adRoot(), "Frame/Video/Kind"), "插屏广告 / Interstitial");
    Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // Opened from a behaviour that runs before the overlay's clock in the same frame: still
    // drawn once, answered on the next frame.
    Scene::Current().Clear();
    // The caller has to be older than the overlay to update before it. The first ad already made
    // an overlay, hence the clearing of the scene just before.
    AdCaller* caller = GameObject::Create("Screen")->AddComponent<AdCaller>();
    presenter->ShowSlot("banner", AdSlotRect{}); // the overlay, made after the caller
    Frames(1);
    long long openedIn = -1;
    caller->open = [&] {
        openedIn = Time::frameCount();
        ShowAd("game_win", false, 0);
    };
    Frames(1);
    // Proves the handler ran within the frame just finished, without which the next two checks
    // would mean nothing.
    ASSERT_EQ(openedIn, Time::frameCount());
    // Still only the first ad's answer: the overlay's clock also ran in this frame, after the
    // caller, and must not end an ad that has not been drawn yet.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(presenter->IsShowing());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(UiAdPresenterTest, TheCountdownGoesOnWhileTheGameIsPaused) {
    // Scaled time stands still at 0, so the countdown can only advance on unscaled time.
    Time::timeScale = 0;
    ShowAd("double_mfzs", true, 2);
    Frames(60);
    EXPECT_EQ(presenter->SecondsLeft(), 1);
    // 130 frames, about 2.17 s, just past the two seconds of the ad.
    Frames(70);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(UiAdPresenterTest, TheCloseButtonAnswersNotWatchedAtOnceAndNothingLater) {
    ShowAd("gift_mfzs", true, 3);
    Frames(30);
    GameObject* close = presenter->closeButton();
    ASSERT_NE(close, nullptr);
    Vector2 p = ScreenCentre(close);
    // With the origin at the bottom left, these bounds put the button within 180 pixels of the
    // right and top edges.
    EXPECT_GT(p.x, 900) << "top right";
    EXPECT_GT(p.y, 1740);
    Tap(p);
    ASSERT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(presenter->IsShowing());
    EXPECT_FALSE(presenter->adRoot()->activeInHierarchy());
    // Four seconds, longer than the whole countdown, so a clock left running would show up as a
    // second answer.
    Frames(240);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "no later watched answer";
}

TEST_F(UiAdPresenterTest, TheDimKeepsTapsFromTheGameUnderIt) {
    // A game button filling the screen's centre on a canvas of its own.
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("GameCanvas");
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<Canvas>()->Refresh();
    GameObject* buttonGo = GameObject::CreateWith<RectTransform>("Play", canvasGo->transform());
    static_cast<RectTransform*>(buttonGo->transform())->SetSizeDelta(Vector2(400, 200));
    buttonGo->AddComponent<Image>();
    int clicks = 0;
    buttonGo->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    ShowAd("game_in", false, 1);
    Tap(ScreenCentre(buttonGo));
    EXPECT_EQ(clicks, 0);
    // With the two frames of the tap this makes 72, past the ad's one second.
    Frames(70);
    ASSERT_EQ(answers, std::vector<bool>{true});
    // The same point as before, so the missing ad is the only thing that can change the outcome.
    Tap(ScreenCentre(buttonGo));
    EXPECT_EQ(clicks, 1) << "the game takes taps again once the ad is gone";
}

TEST_F(UiAdPresenterTest, CloseAndASecondShowAnswerTheAdOnScreenNotWatched) {
    ShowAd("box_mfzs", true, 3);
    presenter->Close();
    // No frame has run since Close, so the answer is given inside the call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    presenter->Close();
    EXPECT_EQ(answers.size(), 1u) << "nothing on screen: nothing to answer";

    ShowAd("box_mfzs", true, 3);
    // The ad being replaced is answered inside this call, before any frame of the new one; both
    // entries are false at this point.
    ShowAd("skin", true, 1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(presenter->ShowingPlacement(), "skin");
    Frames(70);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
}

struct EarlyCase {
    // Becomes the end of the test's name, so it may hold only letters and digits and must be
    // unique.
    const char* name;
    bool rewarded;
    bool listed;
    bool closesAtHalf;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const EarlyCase& c, std::ostream* os) { *os << c.name; }

class UiAdPresenterEarly : public UiAdPresenterTest, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(UiAdPresenterEarly, TheViewerClosesOnlyListedRewardedVideosAtHalfTime) {
    const EarlyCase& c = GetParam();
    ServiceOptions o;
    if (c.listed) o.videoClosedEarly = {"level_win_mfzs"};
    // The fixture's presenter is not passed to the services here, so the list reaches it through
    // the configured options, which must be in place before the ad is shown.
    Configure(o);
    ShowAd("level_win_mfzs", c.rewarded, 2);
    Frames(50);
    EXPECT_TRUE(answers.empty());
    // 70 frames are about 1.17 s, beyond half of the two seconds; the 50 before were about 0.83 s,
    // short of it.
    Frames(20); // a little past one second
    if (c.closesAtHalf) {
        EXPECT_EQ(answers, std::vector<bool>{false});
    } else {
        EXPECT_TRUE(answers.empty());
        // 140 frames, about 2.33 s: an ad that was not closed early has run to its end.
        Frames(70);
        EXPECT_EQ(answers, std::vector<bool>{true});
    }
    Frames(120);
    EXPECT_EQ(answers.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Viewer, UiAdPresenterEarly,
                         ::testing::Values(EarlyCase{"ListedRewarded", true, true, true},
                                           EarlyCase{"ListedInterstitial", false, true, false},
                                           EarlyCase{"UnlistedRewarded", true, false, false}),
                         [](const ::testing::TestParamInfo<EarlyCase>& i) { return std::string(i.param.name); });

TEST_F(UiAdPresenterTest, SlotsAreLabelledRectanglesAtTheirDesignPlaceUnderTheAd) {
    Frames(1);
    // The middle of the banner strip: 1080 / 2 = 540 across and 1770 + 150 / 2 = 1845 down.
    // Sampled before any slot exists, as the background to compare with.
    Rgba clear = PixelAt(540, 1845);
    presenter->ShowSlot("banner", AdSlotRect{0, 1770, 1080, 150});
    presenter->ShowSlot("mini_video", AdSlotRect{90, 1100, 900, 520});
    GameObject* banner = presenter->slotObject("banner");
    GameObject* native = presenter->slotObject("mini_video");
    ASSERT_TRUE(banner && native);
    EXPECT_TRUE(presenter->IsSlotShown("banner"));
    EXPECT_EQ(TextOf(banner, "Label"), "广告 banner");
    EXPECT_EQ(TextOf(native, "Label"), "原生广告 mini_video");
    Rect r = DesignRect(native);
    EXPECT_NEAR(r.x, 90, 0.5f);
    EXPECT_NEAR(r.y, 1100, 0.5f);
    EXPECT_NEAR(r.width, 900, 0.5f);
    EXPECT_NEAR(r.height, 520, 0.5f);
    Frames(1);
    Rgba drawn = PixelAt(540, 1845);
    EXPECT_GT(drawn.b, clear.b + 40) << "a translucent blue strip over the bottom";

    // Under the full-screen ad: the ad's dim darkens the slot too.
    ShowAd("box_mfzs", true, 1);
    Frames(1);
    EXPECT_LT(PixelAt(20, 1790).b, drawn.b / 2);
    // Lets the ad run out, so its dim is gone before the background is sampled again.
    Frames(70);

    presenter->HideSlot("banner");
    EXPECT_FALSE(presenter->IsSlotShown("banner"));
    // Hiding only switches the rectangle off; the next ShowSlot for the same name uses this object
    // again.
    EXPECT_FALSE(banner->activeInHierarchy());
    EXPECT_TRUE(native->activeInHierarchy());
    Frames(1);
    Rgba after = PixelAt(540, 1845);
    EXPECT_EQ(after.b, clear.b);

    // The publisher's own banner call gives no rectangle: the bottom strip.
    presenter->ShowSlot("banner", AdSlotRect{});
    EXPECT_EQ(presenter->slotObject("banner"), banner) << "the same rectangle again";
    Rect strip = DesignRect(banner);
    EXPECT_NEAR(strip.y, 1770, 0.5f);
    EXPECT_NEAR(strip.height, 150, 0.5f);
}

// A phone taller than 9:16: the banner stays on the screen's bottom edge across its width,
// where the game keeps its strip clear, instead of floating over the lobby's bottom bar.
TEST_F(UiAdPresenterTest, OnATallPhoneTheBannerKeepsToTheBottomEdge) {
    // Replaces the fixture's renderer with a taller one; TearDown shuts down whichever is current.
    RenderModule::Shutdown();
    EngineOptions o;
    o.headless = true;
    o.renderWidth = 1080;
    o.renderHeight = 2340;
    ASSERT_TRUE(RenderModule::Init(o));
    Frames(1);
    // The rectangle ends at 1770 + 150 = 1920 from the top. Placed by that alone on a 2340 frame,
    // it would stop 420 pixels above the bottom edge.
    presenter->ShowSlot("banner", AdSlotRect{0, 1770, 1080, 150});
    GameObject* banner = presenter->slotObject("banner");
    ASSERT_TRUE(banner);
    Canvas::ForceUpdateCanvases();
    auto* rt = static_cast<RectTransform*>(banner->transform());
    Vector3 c[4];
    rt->GetWorldCorners(c);
    Canvas* canvas = banner->GetComponentInParent<Canvas>();
    // Read straight from the corners, since DesignRect flips y with a height of 1920.
    const Vector2 lo = canvas->WorldToScreenPoint(c[0]), hi = canvas->WorldToScreenPoint(c[2]);
    EXPECT_NEAR(lo.y, 0, 0.5f) << "the banner's bottom edge";
    EXPECT_NEAR(hi.y, 150, 0.5f);
    EXPECT_NEAR(lo.x, 0, 0.5f);
    EXPECT_NEAR(hi.x, 1080, 0.5f);
}

TEST_F(UiAdPresenterTest, APublisherPageShowsItsNameUntilItsCloseButtonIsTapped) {
    presenter->ShowPage("privacy_policy");
    GameObject* page = presenter->pageRoot();
    ASSERT_TRUE(page && page->activeInHierarchy());
    EXPECT_EQ(presenter->PageShown(), "privacy_policy");
    EXPECT_EQ(TextOf(page, "Panel/Title"), "privacy_policy");
    Frames(1);
    Tap(ScreenCentre(presenter->pageCloseButton()));
    EXPECT_FALSE(page->activeInHierarchy());
    EXPECT_EQ(presenter->PageShown(), "");
}

TEST_F(UiAdPresenterTest, AnOverlayRemovedWithTheSceneAnswersItsAdAndIsMadeAgain) {
    ShowAd("box_mfzs", true, 3);
    presenter->ShowSlot("banner", AdSlotRect{0, 1770, 1080, 150});
    Frames(10);
    // Takes the overlay away in spite of its dontDestroyOnLoad flag, so object pointers fetched
    // earlier must not be used from here on.
    Scene::Current().Clear();
    // The presenter reports null for a destroyed overlay instead of handing out a stale pointer.
    EXPECT_EQ(presenter->overlay(), nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false}) << "the services wait for no ad that is gone";

    ShowAd("skin", true, 1);
    ASSERT_NE(presenter->overlay(), nullptr);
    EXPECT_NE(presenter->slotObject("banner"), nullptr) << "the slot still shown is drawn on the new overlay";
    Frames(70);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(UiAdPresenterTest, ConfigurePutsInTheConfiguredPresenterAndKeepsOneOverlay) {
    ServiceOptions o;
    o.presenter = "screen";
    o.adSeconds = 1;
    Configure(o);
    auto* onScreen = dynamic_cast<UiAdPresenter*>(&Services::Presenter());
    ASSERT_NE(onScreen, nullptr);
    // Stays empty until the callback runs, and an empty optional compares unequal to Success, so a
    // missing answer fails the check below.
    std::optional<ADResult> result;
    Qv::ADManager().Open("box_mfzs", [&](ADResult r, const QvAdParams&) { result = r; });
    ASSERT_TRUE(onScreen->IsShowing());
    Frames(70);
    EXPECT_EQ(result, ADResult::Success);

    // A new run on the same presenter: nothing of the last run stays on screen, one overlay.
    Qv::ADManager().Open("banner");
    EXPECT_TRUE(onScreen->IsSlotShown("banner"));
    Configure(o);
    // Configuring the same kind again keeps the presenter object, which is why this pointer is
    // still good after the call.
    EXPECT_EQ(dynamic_cast<UiAdPresenter*>(&Services::Presenter()), onScreen);
    EXPECT_FALSE(onScreen->IsSlotShown("banner"));
    Qv::ADManager().Open("box_mfzs");
    Frames(1);
    int overlays = 0;
    // The fixture's own presenter has shown nothing in this test and so has made no overlay; one
    // made by it would be counted too.
    for (GameObject* go : Scene::Current().AllObjects())
        if (go && go->name == "AdOverlay") ++overlays;
    EXPECT_EQ(overlays, 1);

    o.presenter = "countdown";
    // Switching kinds lets the old presenter go, so onScreen must not be used after this.
    Configure(o);
    EXPECT_NE(dynamic_cast<CountdownAdPresenter*>(&Services::Presenter()), nullptr);
    Frames(2);
    EXPECT_EQ(GameObject::Find("AdOverlay"), nullptr) << "the presenter let go takes its overlay away";

    // One a tool sets itself stays through later configurations.
    Services::SetAdPresenter(presenter);
    o.presenter = "countdown";
    Configure(o);
    EXPECT_EQ(&Services::Presenter(), presenter.get());
}

TEST_F(UiAdPresenterTest, AnUnknownPresenterIsReportedAndTheDefaultKept) {
    WriteConfig(R"({"presenter": "hologram"})");
    std::vector<std::string> problems;
    ServiceConfig c = ServiceConfig::LoadFile((dir / "services.json").string(), &problems);
    EXPECT_EQ(c.presenter, "screen");
    ASSERT_EQ(problems.size(), 1u);
    // Looks for a part of the message, so text around it, such as a folder in front of the file
    // name, does not matter.
    EXPECT_NE(problems[0].find("services.json: \"presenter\" must be \"screen\" or \"countdown\""), std::string::npos) << problems[0];

    ServiceOptions o;
    // Differs from a valid name only in its capital letter: names are matched by exact case.
    o.presenter = "Countdown";
    problems.clear();
    c.Apply(o, &problems);
    EXPECT_EQ(c.presenter, "screen");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("presenter must be screen or countdown"), std::string::npos);
}

} // namespace

// The store's confirmation on screen: the product and its price, buy and cancel answering at
// once and once; a player who taps neither gets the simulated choice at the countdown's end.
TEST_F(UiAdPresenterTest, ThePurchaseSheetAnswersItsButtonsOrTheSimulatedChoice) {
    struct Case {
        const char* button; // null: nobody taps
        bool simulated;
        bool answer;
    };
    // Both tapped cases have a simulated choice opposite to the button, so the answer can only
    // have come from the tap. The untapped cases cover both simulated choices.
    const Case cases[] = {{"buy", false, true}, {"cancel", true, false}, {nullptr, true, true}, {nullptr, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : (c.simulated ? "nobody, buys" : "nobody, cancels"));
        answers.clear();
        presenter->ShowPurchase("all_bundle_aos", "¥30.00", 2, c.simulated, [this](bool buy) { answers.push_back(buy); });
        Frames(2);
        ASSERT_TRUE(presenter->IsPurchaseShown());
        EXPECT_EQ(TextOf(presenter->purchaseRoot(), "Panel/Price"), "¥30.00");
        EXPECT_EQ(TextOf(presenter->purchaseRoot(), "Panel/Title"), "all_bundle_aos");
        if (c.button) {
            // Wrapped in a string because comparing two char pointers would compare addresses and
            // not text.
            GameObject* b = std::string(c.button) == "buy" ? presenter->purchaseBuyButton() : presenter->purchaseCancelButton();
            Tap(ScreenCentre(b));
            EXPECT_FALSE(presenter->IsPurchaseShown());
        } else {
            // 102 frames with the two above, about 1.7 s of the two seconds; the 30 that follow
            // bring it to 2.2 s.
            Frames(100);
            EXPECT_TRUE(answers.empty()) << "not before the countdown's end";
            Frames(30);
        }
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        // Two and a half seconds more, longer than the countdown, to catch one still running after
        // a button has answered.
        Frames(150);
        EXPECT_EQ(answers.size(), 1u) << "one answer";
    }
}
