#pragma once
// Draws the canvases in the frame's render phase. The ui module registers DrawForCamera as a
// canvas drawer (after each camera's world renderers) and DrawOverlays as an overlay drawer
// (after every camera). See Canvas.h for what draws where.
#include "engine/scene/Math.h"

class Camera;
class Canvas;
class RenderContext;
class RectTransform;

class UiRenderer {
public:
    static void DrawForCamera(Camera& camera, RenderContext& ctx);
    static void DrawOverlays(RenderContext& ctx);
    // One root canvas and everything under it.
    static void DrawCanvas(Canvas& canvas, RenderContext& ctx);
    // The upright screen rectangle around a RectTransform's corners.
    static Rect ScreenBounds(const RectTransform& rt, const Matrix4& worldToScreen);
};
