// The on-screen joystick control: the input from the finger through the canvas scale, the
// axis options, the dead zone, the handle range and axis snapping.
#include "UiFixture.h"

#include "engine/ui/Joystick.h"

#include <string>

namespace {

// Presses a joystick with injected touches and checks both the input it reports and where its
// handle ends up. SetUp builds a canvas at half scale with a 300-unit ring, so the ring covers 150
// screen pixels and its centre lies at (270, 480). Each test sets its options, presses at an
// offset from that centre, runs frames before reading the result, and lifts the finger before the
// next case.
class UiJoystick : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        OpenScreen(540, 960); // half the design size: the canvas scale factor is 0.5
        Canvas* canvas = MakeCanvas();
        GameObject* area = MakeRect("Joystick", canvas->transform(), {0, 0}, {0, 0}, Vector2(0), Vector2(1))->gameObject();
        // The area stays inactive until the joystick has its background and handle, so the
        // component does not become active with null pointers.
        area->SetActive(false);
        area->AddComponent<Image>()->color = Color(1, 1, 1, 0);
        background = MakeRect("Background", area->transform(), {0, 0}, {300, 300});
        handle = MakeRect("Handle", background, {0, 0}, {120, 120});
        joystick = area->AddComponent<Joystick>();
        joystick->background = background;
        joystick->handle = handle;
        area->SetActive(true);
        Frames();
    }
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    Joystick* joystick = nullptr;
};

TEST_F(UiJoystick, InputIsTheFingerOverHalfTheRingInScreenPixels) {
    struct Case {
        const char* name;
        AxisOptions axes;
        float deadZone, handleRange;
        Vector2 finger; // screen pixels from the ring's centre; the ring's half size is 75 pixels
        Vector2 input, handle;
    };
    // Half way right: 37.5 / 75 gives input 0.5, and the handle moves 0.5 * 150 * handleRange = 75
    // canvas units. The diagonal gives (2, 2), which is cut to length 1 with its direction kept,
    // so the handle stops at 0.7071 * 150 = 106.066 on each axis. Past a dead zone of 0.4 the
    // input stays 0.5; it is not rescaled.
    const Case cases[] = {
        {"half way right", AxisOptions::Both, 0, 1, {37.5f, 0}, {0.5f, 0}, {75, 0}},
        {"beyond the ring is cut to 1", AxisOptions::Both, 0, 1, {150, 0}, {1, 0}, {150, 0}},
        {"diagonal beyond", AxisOptions::Both, 0, 1, {150, 150}, {0.70710678f, 0.70710678f}, {106.066f, 106.066f}},
        {"horizontal only", AxisOptions::Horizontal, 0, 1, {37.5f, 37.5f}, {0.5f, 0}, {75, 0}},
        {"vertical only", AxisOptions::Vertical, 0, 1, {37.5f, -37.5f}, {0, -0.5f}, {0, -75}},
        {"inside the dead zone", AxisOptions::Both, 0.6f, 1, {37.5f, 0}, {0, 0}, {0, 0}},
        {"past the dead zone", AxisOptions::Both, 0.4f, 1, {37.5f, 0}, {0.5f, 0}, {75, 0}},
        {"short handle range", AxisOptions::Both, 0, 0.5f, {37.5f, 0}, {0.5f, 0}, {37.5f, 0}},
    };
    const Vector2 centre(270, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joystick->axisOptions = c.axes;
        joystick->deadZone = c.deadZone;
        joystick->handleRange = c.handleRange;
        Input::InjectTouchDown(0, centre + c.finger); // this control follows the press at once
        Frames();
        EXPECT_NEAR(joystick->input().x, c.input.x, 1e-4f);
        EXPECT_NEAR(joystick->input().y, c.input.y, 1e-4f);
        EXPECT_NEAR(handle->anchoredPosition().x, c.handle.x, 1e-2f);
        EXPECT_NEAR(handle->anchoredPosition().y, c.handle.y, 1e-2f);
        Input::InjectTouchUp(0, centre + c.finger);
        Frames();
        // Letting go must return both to exactly zero, or the next case would start from an old
        // offset.
        EXPECT_EQ(joystick->input(), Vector2(0));
        EXPECT_EQ(handle->anchoredPosition(), Vector2(0));
    }
}

TEST_F(UiJoystick, SnappedAxesReadMinusOneZeroOrOne) {
    joystick->snapX = true;
    joystick->snapY = true;
    struct Case {
        Vector2 finger;
        float h, v;
    };
    // Unsnapped, the first case would read (0.5, 0.1). The last is about 39 degrees off the left,
    // close enough to the diagonal for both axes to count.
    const Case cases[] = {
        {{37.5f, 7.5f}, 1, 0},    // 11 degrees off the right: only right
        {{37.5f, 37.5f}, 1, 1},   // diagonal: both
        {{-7.5f, 37.5f}, 0, 1},   // nearly up
        {{-37.5f, -30}, -1, -1},
    };
    for (const Case& c : cases) {
        Input::InjectTouchDown(0, Vector2(270, 480) + c.finger);
        Frames();
        EXPECT_EQ(joystick->Horizontal(), c.h) << c.finger.x << "," << c.finger.y;
        EXPECT_EQ(joystick->Vertical(), c.v) << c.finger.x << "," << c.finger.y;
        EXPECT_EQ(joystick->Direction(), Vector2(c.h, c.v));
        Input::InjectTouchUp(0, Vector2(270, 480) + c.finger);
        Frames();
    }
}

} // namespace
