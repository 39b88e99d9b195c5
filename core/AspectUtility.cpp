/*
 * Compares the screen's width-to-height ratio with the x : y frame and keeps the result in
 * statics. Awake runs Fit with the real screen size. Fit picks a camera, sets the minimum aspect,
 * then either removes the black backdrop or works out centred bars and makes sure the backdrop
 * exists.
 */
#include "core/AspectUtility.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <climits>

float AspectUtility::wantedAspectRatio = 0;
float AspectUtility::currentAspectRatio = 0;
Ref<Camera> AspectUtility::cam;
Ref<Camera> AspectUtility::backgroundCam;
float AspectUtility::RectX = 0;
float AspectUtility::RectY = 0;
float AspectUtility::RectW = 1;
float AspectUtility::RectH = 1;
float AspectUtility::Inset = 0;

void AspectUtility::Reflect(TypeBuilder<AspectUtility>& t) {
    t.Field("x", &AspectUtility::x);
    t.Field("y", &AspectUtility::y);
}

void AspectUtility::Awake() { Fit(Screen::width(), Screen::height()); }

void AspectUtility::Fit(int screenWidth, int screenHeight) {
    Camera* own = GetComponent<Camera>();
    cam = Ref<Camera>(own ? own : Camera::main());
    if (!cam) {
        Log::Info("No camera available");
        return;
    }
    // Without the casts 9 / 16 would be integer division and give 0; here it gives 0.5625.
    wantedAspectRatio = static_cast<float>(x) / static_cast<float>(y);
    // Every camera keeps at least the portrait frame's width in view: on a taller screen the
    // sides of a stage (and the enemies there) would otherwise be cut off.
    Camera::minimumAspect = wantedAspectRatio;
    currentAspectRatio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // Ratios are compared by their first two decimals: 0.5625 and 0.565 both become 56 and count
    // as equal.
    if (static_cast<int>(wantedAspectRatio * 100) == static_cast<int>(currentAspectRatio * 100)) {
        cam->rect = Rect{0, 0, 1, 1};
        if (Camera* bg = backgroundCam.get()) Object::Destroy(bg->gameObject());
        backgroundCam.reset();
        return;
    }
    if (currentAspectRatio <= wantedAspectRatio) {
        // On a 1080 x 2340 screen the ratio is about 0.46 and the inset 0.18, so RectY is 0.09 and
        // RectH 0.82.
        float inset = 1.0f - currentAspectRatio / wantedAspectRatio;
        RectX = 0;
        RectY = inset / 2;
        RectW = 1;
        RectH = 1.0f - inset;
    } else {
        // At 3:4 the inset is 1 - 0.5625 / 0.75 = 0.25, so RectX is 0.125 and RectW 0.75.
        float inset = 1.0f - wantedAspectRatio / currentAspectRatio;
        Inset = inset;
        RectX = inset / 2;
        RectY = 0;
        RectW = 1.0f - inset;
        RectH = 1;
    }
    // A backdrop left by an earlier call is reused, so repeated calls don't stack cameras.
    if (!backgroundCam) {
        GameObject* go = GameObject::Create("BackgroundCam");
        Camera* bg = go->AddComponent<Camera>();
        bg->depth = static_cast<float>(INT_MIN);
        bg->clearFlags = CameraClearFlags::SolidColor;
        bg->backgroundColor = Color::Black();
        bg->cullingMask = 0;
        backgroundCam = Ref<Camera>(bg);
    }
}
