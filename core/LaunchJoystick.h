#pragma once
// The in-stage joystick: the engine's joystick control with the launch trigger, the resting
// place and the HUD's hint calls.
//
// While the finger drags, after the joystick's own steps (input, dead zone, handle):
//   - the HUD hides its joystick hints (onJoystickInfo(false));
//   - the first drag event of a press whose input is longer than 0.3 launches: the angle of
//     the direction (CommonFunc::CalculateAngle, degrees counter-clockwise from straight up)
//     goes to GameManager::Launcher. One press launches at most once; the same drag then
//     steers the weapon.
// Pressing down does nothing by itself. Lifting the finger zeroes the input, centres the
// handle, puts the background back at its resting place, shows the hints again
// (onJoystickInfo(true)) and allows the next launch.
// Each time it becomes active it shows the background at its resting place with the handle
// centred, the input zero and no launch pending; the resting place is fixed the first time,
// at the screen point (width / 2, height / 4) in whole pixels. Becoming inactive zeroes the
// input, centres the handle and clears the launch.
//
// Fields: those of Joystick.
#include "engine/ui/Joystick.h"

#include <functional>

class LaunchJoystick : public Joystick {
public:
    static constexpr float kLaunchInput = 0.3f;

    // Set by the HUD: false hides the joystick hints (while dragging), true shows them.
    std::function<void(bool)> onJoystickInfo;

    bool launched() const { return launched_; }
    Vector2 restingPosition() const { return restingPosition_; }
    // Launches started by this joystick and the angle of the last one (tests, debugging).
    int launchCount() const { return launchCount_; }
    float lastLaunchAngle() const { return lastLaunchAngle_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<LaunchJoystick>& t);

private:
    void Launch();

    Vector2 restingPosition_{0, 0};
    bool hasResting_ = false;
    bool launched_ = false;
    int launchCount_ = 0;
    float lastLaunchAngle_ = 0;
};
