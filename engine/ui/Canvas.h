#pragma once
// The root of a piece of UI: everything under it that has a RectTransform is laid out in
// canvas units (reference pixels) and drawn in hierarchy order, later siblings on top.
//
// A root canvas places its own RectTransform (anchors, size and pose are driven; what a file
// says about them is replaced):
//   ScreenSpaceOverlay  the rectangle covers the screen; canvas world space is screen pixels.
//                       Drawn after every camera.
//   ScreenSpaceCamera   the rectangle covers `worldCamera`'s viewport on a plane
//                       `planeDistance` in front of it, facing it; drawn by that camera after
//                       its world renderers, but only while the camera's culling mask has
//                       the canvas object's layer (a camera set to draw only "Volumes" hides
//                       a canvas on "UI"). Without a camera it draws as an overlay.
// The size is the viewport divided by the scale factor (CanvasScaler.h).
//
// Canvases draw in sortingOrder (then creation order); inactive objects and disabled
// graphics are skipped. A canvas below another canvas is part of that one's drawing.
//
// Fields: "renderMode" ("ScreenSpaceOverlay", "ScreenSpaceCamera"), "worldCamera"
// ("#path:Camera"), "planeDistance", "sortingOrder".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

template <typename C> class TypeBuilder;
class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    // The topmost canvas at or above this one.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // Screen pixels per canvas unit (the root canvas's).
    float scaleFactor() const;
    // The camera that converts between screen points and this canvas: the world camera in
    // ScreenSpaceCamera mode, null for an overlay.
    Camera* eventCamera() const;
    // The screen rectangle the canvas covers (the camera's viewport or the whole screen).
    Rect pixelRect() const;
    // Drawn this frame: active and enabled, and for a camera canvas, its camera is on and
    // draws the canvas's layer.
    bool IsDrawn() const;
    // World point (of the canvas's world space) to screen pixels, and the whole mapping.
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Matrix4 worldToScreenMatrix() const;

    // A root canvas follows the screen, its camera and its scaler (done every frame by the
    // event system; call it after changing them to see the effect at once).
    void Refresh();
    // Refreshes every root canvas and runs the layout pass (fitters, then layout groups).
    static void ForceUpdateCanvases();

    // Enabled root canvases on active objects, in drawing order: the camera canvases of each
    // camera by that camera's depth, then the overlays; each run by sortingOrder.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    static const std::vector<Canvas*>& All();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Canvas>& t);

private:
    float scaleFactor_ = 1.0f;
    bool warnedNoRect_ = false;
};
