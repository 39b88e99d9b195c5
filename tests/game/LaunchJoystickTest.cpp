// The in-stage launch joystick on the booted start scene: one launch per press at the first
// drag past 0.3, the hint calls, the resting place, and what deactivation resets.
#include "GameHarness.h"

#include "core/LaunchJoystick.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace {

// Drives a LaunchJoystick through injected touches and checks its launches, hint calls, position
// and resets. SetUp builds a canvas holding a full-screen touch area with a ring and a handle
// inside, then activates it. The tests move finger 0 through Press, MoveTo and Lift, each of which
// runs a frame, and then read the joystick's state. Positions are offsets from kRest, and dividing
// them by the ring's radius of 150 gives the expected input.
class LaunchJoystickTest : public GameHarness {
protected:
    void SetUp() override {
        GameHarness::SetUp();
        GameObject* canvasGo = GameObject::CreateWith<RectTransform>("HudCanvas");
        canvasGo->AddComponent<CanvasScaler>();
        canvasGo->AddComponent<Canvas>();
        // Built inactive so that the joystick wakes with its parts in place, as from a file.
        GameObject* area = GameObject::CreateWith<RectTransform>("Joystick", canvasGo->transform());
        area->SetActive(false);
        auto* areaRect = static_cast<RectTransform*>(area->transform());
        // Anchors stretched over the parent with no extra size make the area as large as the
        // canvas, so a touch at any point the tests use lands on it.
        areaRect->SetAnchors(Vector2(0), Vector2(1));
        areaRect->SetSizeDelta(Vector2(0));
        area->AddComponent<Image>()->color = Color(1, 1, 1, 0); // takes the finger anywhere
        background = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Background", area->transform())->transform());
        background->SetAnchors(Vector2(0), Vector2(0));
        background->SetSizeDelta({300, 300});
        background->gameObject()->AddComponent<Image>();
        handle = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Handle", background)->transform());
        handle->SetSizeDelta({140, 140});
        handle->gameObject()->AddComponent<Image>();
        joystick = area->AddComponent<LaunchJoystick>();
        joystick->background = background;
        joystick->handle = handle;
        // Records the hint calls in order, so a test can check both that every call so far was a
        // hide and which call came last.
        joystick->onJoystickInfo = [this](bool show) { hints.push_back(show); };
        area->SetActive(true);
        Step();
    }

    // The resting place: (1080 / 2, 1920 / 4) on screen.
    static constexpr Vector2 kRest{540, 480};

    Vector2 BackgroundOnScreen() const { return Vector2(background->position()); } // overlay: world is screen

    // The frame run after the injection lets the joystick handle the touch before the caller's
    // next check reads it.
    void Press(Vector2 p) {
        Input::InjectTouchDown(0, p);
        Step();
    }
    void MoveTo(Vector2 p) {
        Input::InjectTouchMove(0, p);
        Step();
    }
    void Lift(Vector2 p) {
        Input::InjectTouchUp(0, p);
        Step();
    }

    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    LaunchJoystick* joystick = nullptr;
    std::vector<bool> hints;
};

TEST_F(LaunchJoystickTest, RestsAtHalfTheWidthAndAQuarterOfTheHeight) {
    EXPECT_NEAR(BackgroundOnScreen().x, kRest.x, 1e-3f);
    EXPECT_NEAR(BackgroundOnScreen().y, kRest.y, 1e-3f);
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0));
    EXPECT_FALSE(Log::CapturedContains("The Joystick is not placed inside a canvas"));
}

TEST_F(LaunchJoystickTest, LaunchesOncePerPressAtTheFirstDragPastThreshold) {
    // The ring is 150 units from centre to edge; a finger 15 pixels further each frame reads
    // 0.1, 0.2, 0.3 (not past), 0.4 (launch), ...
    Press(kRest);
    EXPECT_EQ(joystick->launchCount(), 0) << "pressing launches nothing";
    const int expected[] = {0, 0, 0, 1, 1, 1, 1};
    for (int i = 1; i <= 7; ++i) {
        MoveTo(kRest + Vector2(15.0f * static_cast<float>(i), 0));
        EXPECT_EQ(joystick->launchCount(), expected[i - 1]) << "input " << 0.1f * static_cast<float>(i);
    }
    // Angles count counter-clockwise from straight up: up is 0, down is 180 and right is 270.
    EXPECT_NEAR(joystick->lastLaunchAngle(), 270.0f, 1e-3f) << "to the right";
    EXPECT_TRUE(joystick->launched());
    // Steering on, even right round and back past the threshold: still the one launch.
    MoveTo(kRest + Vector2(0, 200));
    MoveTo(kRest + Vector2(-200, 0));
    // 10 / 150 is about 0.07, back under the threshold, and the next move goes past it again. A
    // joystick that re-armed on dropping below 0.3 would count a second launch here.
    MoveTo(kRest + Vector2(10, 0));
    MoveTo(kRest + Vector2(200, 0));
    EXPECT_EQ(joystick->launchCount(), 1);
    Lift(kRest + Vector2(200, 0));
    // Lifting clears the launched flag but not the count, which is why the next press is expected
    // to reach 2.
    EXPECT_FALSE(joystick->launched());

    // A new press may launch again: straight up is 0 degrees.
    Press(kRest);
    // 30 / 150 = 0.2 launches nothing; the 90 that follows gives 0.6 and does.
    MoveTo(kRest + Vector2(0, 30));
    EXPECT_EQ(joystick->launchCount(), 1);
    MoveTo(kRest + Vector2(0, 90));
    EXPECT_EQ(joystick->launchCount(), 2);
    EXPECT_NEAR(joystick->lastLaunchAngle(), 0.0f, 1e-3f);
    Lift(kRest + Vector2(0, 90));
}

TEST_F(LaunchJoystickTest, ADragThatStaysWithinThresholdNeverLaunches) {
    Press(kRest);
    // 24 steps of 15 degrees make a full circle, so diagonals are tried as well as the axes.
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 15.0f * Mathf::Deg2Rad;
        MoveTo(kRest + Vector2(std::cos(a), std::sin(a)) * 44.0f); // 0.29 all round
        EXPECT_LE(glm::length(joystick->input()), 0.3f);
    }
    Lift(kRest);
    EXPECT_EQ(joystick->launchCount(), 0);
}

TEST_F(LaunchJoystickTest, HintsHideWhileDraggingAndShowOnRelease) {
    Press(kRest);
    EXPECT_TRUE(hints.empty()) << "a press alone leaves the hints";
    // The offset is about 42.4 long, an input of 0.28, still under the launch threshold; the next
    // move reaches about 0.57.
    MoveTo(kRest + Vector2(30, 30));
    MoveTo(kRest + Vector2(60, 60));
    ASSERT_FALSE(hints.empty());
    for (bool h : hints) EXPECT_FALSE(h);
    EXPECT_NE(handle->anchoredPosition(), Vector2(0)) << "the handle follows the finger";
    EXPECT_NEAR(BackgroundOnScreen().x, kRest.x, 1e-3f) << "the ring stays put";
    Lift(kRest + Vector2(60, 60));
    ASSERT_FALSE(hints.empty());
    EXPECT_TRUE(hints.back());
    EXPECT_EQ(joystick->input(), Vector2(0));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0));
    EXPECT_NEAR(BackgroundOnScreen().y, kRest.y, 1e-3f);
}

TEST_F(LaunchJoystickTest, DeactivationResetsAndReactivationReturnsToRest) {
    Press(kRest);
    MoveTo(kRest + Vector2(100, 0));
    ASSERT_EQ(joystick->launchCount(), 1);
    // Switched off in mid-drag, with the finger still down, so the reset cannot come from a
    // release.
    joystick->gameObject()->SetActive(false);
    EXPECT_EQ(joystick->input(), Vector2(0));
    EXPECT_EQ(handle->anchoredPosition(), Vector2(0));
    EXPECT_FALSE(joystick->launched());
    // Ends the old touch while the joystick is inactive, so that the later Press starts a fresh
    // one.
    Lift(kRest + Vector2(100, 0));

    // Moves and hides the ring first, so the checks below pass only if reactivation itself
    // restores it. They run before any Step, so this must happen within SetActive.
    background->SetAnchoredPosition({900, 900});
    background->gameObject()->SetActive(false);
    joystick->gameObject()->SetActive(true);
    EXPECT_TRUE(background->gameObject()->activeSelf()) << "the ring is shown again";
    EXPECT_NEAR(BackgroundOnScreen().x, kRest.x, 1e-3f) << "at its resting place";
    EXPECT_NEAR(BackgroundOnScreen().y, kRest.y, 1e-3f);
    Step();
    Press(kRest);
    MoveTo(kRest + Vector2(0, -100));
    // The count survives deactivation: one launch before it and one after make 2.
    EXPECT_EQ(joystick->launchCount(), 2);
    EXPECT_NEAR(joystick->lastLaunchAngle(), 180.0f, 1e-3f);
    Lift(kRest + Vector2(0, -100));
}

TEST_F(LaunchJoystickTest, OutsideACanvasItSaysSo) {
    GameObject* stray = GameObject::CreateWith<RectTransform>("StrayJoystick");
    // The object is active and has no parent, so the message is expected as soon as the component
    // is added, before a frame runs.
    stray->AddComponent<LaunchJoystick>();
    EXPECT_TRUE(Log::CapturedContains("The Joystick is not placed inside a canvas"));
    Step(); // and runs on harmlessly
}

} // namespace
