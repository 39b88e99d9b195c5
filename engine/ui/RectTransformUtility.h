#pragma once
// Conversions between screen points (pixels, origin bottom left) and UI rectangles. `cam` is
// the camera of the canvas the rectangle is on (Canvas::eventCamera()): null for an overlay
// canvas, whose world space is screen pixels.
#include "engine/scene/Math.h"

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // A world point to the screen.
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 world);
    // Where the screen point's ray (along the camera's view, or straight into an overlay)
    // meets the plane of the rectangle; false when the ray runs along that plane.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam, Vector3& world);
    // The same point in the rectangle's local coordinates (relative to its pivot).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen, const Camera* cam, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* cam);
    // The box around `rect`'s corners in the local coordinates of `space` (a scroll list's
    // view, say), turned and scaled as they are between the two.
    static void BoundsIn(const RectTransform& rect, const RectTransform& space, Vector2& lo, Vector2& hi);
};
