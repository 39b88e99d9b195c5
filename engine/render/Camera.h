#pragma once
// An orthographic camera. It looks along its transform's forward axis (+z of its
// rotation) with its up axis up; the view is the inverse of its world matrix, so a camera
// rotated about x sees a room from above at an angle with the same code that draws the
// side-on stages. `orthographicSize` is half the visible height in world units; the width
// follows the viewport's aspect. When the viewport is narrower than `minimumAspect` (width
// over height; 0: no limit, shared by every camera), the view widens instead: it shows the
// width that aspect would show, and more height. A phone taller than the design thus keeps
// the layout's width of the world on screen.
//
// Cameras draw in depth order (lower first). Each clears its viewport (SolidColor: to
// backgroundColor; Depth and Nothing: keeps what is there, which for this painter's
// renderer is the same thing), draws the renderers on the layers of its cullingMask, then
// the UI drawn for it (RenderSystem::RegisterCanvasDrawer).
//
// Screen points are pixels with the origin at the bottom left, y up (like touches); their z
// is the distance in front of the camera in world units. Viewport points are 0..1 across
// the camera's rect.
//
// Fields: "orthographicSize", "nearClipPlane", "farClipPlane", "rect" ([x, y, w, h] in
// 0..1 of the screen), "depth", "cullingMask" (a number, "Everything", "Nothing", or a
// list of layer names), "clearFlags" ("SolidColor", "Skybox" (as SolidColor), "Depth",
// "Nothing"), "backgroundColor", "orthographic" (true; perspective is not supported).
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Math.h"

#include <vector>

template <typename C> class TypeBuilder;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0, 0, 1, 1};
    float depth = 0;
    unsigned cullingMask = Layers::Everything;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};

    // The viewport in screen pixels (origin bottom left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Half the height shown, in world units: orthographicSize, or more under minimumAspect.
    float halfHeight() const;
    static float minimumAspect;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    // World to camera space (x right, y up, z forward).
    Matrix4 worldToCameraMatrix() const;
    // Camera space to clip space (-1..1 across the viewport, z -1..1 between the planes).
    Matrix4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The first enabled camera (on an active object) tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, by depth (then creation order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void Awake() override;
    static void Reflect(TypeBuilder<Camera>& t);

private:
    size_t registryIndex_ = 0;
};
