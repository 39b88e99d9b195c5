#pragma once
// What a Graphic draws with: the frame's RenderContext and the mapping from the graphic's
// local plane (canvas units, y up, relative to its pivot) to screen pixels. The mapping is
// affine (canvases are flat and cameras orthographic), so rotated and scaled widgets come out
// right with the same code.
#include "engine/scene/Math.h"

class RenderContext;
class Texture;

class UiDrawContext {
public:
    UiDrawContext(RenderContext& ctx, const Matrix4& localToScreen, float alpha);

    RenderContext& render() const { return ctx_; }
    // Product of the CanvasGroup alphas above the graphic.
    float alpha() const { return alpha_; }
    Vector2 ToScreen(Vector2 local) const;
    // Screen pixels per local unit, measured along the local y axis (text is rasterised at
    // this scale so that it stays sharp).
    float pixelsPerUnit() const;

    // An upright local rectangle showing `uv` (u0, v0 top left, u1, v1 bottom right).
    void AddQuad(const Texture* texture, Vector2 min, Vector2 max, Color color, Vector4 uv = {0, 0, 1, 1});
    // Triangles in local coordinates; uv may be null (all 0).
    void AddTriangles(const Texture* texture, const Vector2* local, const Vector2* uv, int count, const int* indices,
                      int indexCount, Color color);

private:
    RenderContext& ctx_;
    Vector2 origin_, axisX_, axisY_;
    float alpha_;
};
