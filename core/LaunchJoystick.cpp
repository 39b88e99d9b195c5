/*
 * Adds a launch to the engine joystick's drag handling. OnDrag tests the input and calls Launch,
 * which passes an angle to the game manager. The launched_ flag ties the handlers together: Launch
 * sets it, and lifting, enabling or disabling clears it.
 */
#include "core/LaunchJoystick.h"

#include "core/GameManager.h"
#include "engine/render/Screen.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "world/CommonFunc.h"

void LaunchJoystick::OnPointerDown(PointerEventData&) {}

void LaunchJoystick::OnDrag(PointerEventData& e) {
    // The base class goes first because the launch test below reads the input it has just updated.
    Joystick::OnDrag(e);
    if (onJoystickInfo) onJoystickInfo(false);
    if (!launched_ && glm::length(input_) > kLaunchInput) Launch();
}

void LaunchJoystick::Launch() {
    launched_ = true;
    const Vector2 d = Direction();
    const float angle = CommonFunc::CalculateAngle(Vec::zero, Vector3(d.x, d.y, 0));
    ++launchCount_;
    lastLaunchAngle_ = angle;
    if (GameManager* gm = GameManager::instance()) gm->Launcher(angle);
}

void LaunchJoystick::OnPointerUp(PointerEventData& e) {
    Joystick::OnPointerUp(e);
    if (RectTransform* bg = background.get()) bg->SetAnchoredPosition(restingPosition_);
    if (onJoystickInfo) onJoystickInfo(true);
    launched_ = false;
}

void LaunchJoystick::OnEnable() {
    // Without a background nothing is stored, and a later enable tries again.
    if (!hasResting_ && background) {
        hasResting_ = true;
        // Integer division keeps whole pixels: a 1080 x 1921 screen gives the point (540, 480).
        restingPosition_ = ScreenPointToAnchoredPosition(Vector2(static_cast<float>(Screen::width() / 2),
                                                                 static_cast<float>(Screen::height() / 4)));
    }
    if (RectTransform* bg = background.get()) {
        bg->gameObject()->SetActive(true);
        bg->SetAnchoredPosition(restingPosition_);
    }
    ResetInput();
    launched_ = false;
}

void LaunchJoystick::OnDisable() {
    ResetInput();
    launched_ = false;
}

void LaunchJoystick::Reflect(TypeBuilder<LaunchJoystick>&) {}
