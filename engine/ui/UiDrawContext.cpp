/*
 * Maps a graphic's local points to the screen through an origin and two axes and hands the shapes
 * to RenderContext.
 */
#include "engine/ui/UiDrawContext.h"

#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"

#include <vector>

UiDrawContext::UiDrawContext(RenderContext& ctx, const Matrix4& m, float alpha) : ctx_(ctx), alpha_(alpha) {
    // Column 3 of the matrix is the translation; columns 0 and 1 are the steps for one unit along
    // x and y. Depth is dropped.
    origin_ = Vector2(m[3]);
    axisX_ = Vector2(m[0]);
    axisY_ = Vector2(m[1]);
}

Vector2 UiDrawContext::ToScreen(Vector2 p) const { return origin_ + axisX_ * p.x + axisY_ * p.y; }

// Takes the y axis as the scale for both directions.
float UiDrawContext::pixelsPerUnit() const { return glm::length(axisY_); }

void UiDrawContext::AddQuad(const Texture* texture, Vector2 min, Vector2 max, Color color, Vector4 uv) {
    // Empty or inverted rectangles draw nothing.
    if (max.x <= min.x || max.y <= min.y) return;
    const Vector2 corners[4] = {ToScreen(min), ToScreen({max.x, min.y}), ToScreen(max), ToScreen({min.x, max.y})};
    ctx_.AddQuad(texture, corners, color, uv);
}

void UiDrawContext::AddTriangles(const Texture* texture, const Vector2* local, const Vector2* uv, int count,
                                 const int* indices, int indexCount, Color color) {
    // Kept between calls to save allocating; the next call on the same thread overwrites it.
    thread_local std::vector<RenderVertex> verts;
    verts.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        Vector2 s = ToScreen(local[i]);
        Vector2 t = uv ? uv[i] : Vector2(0);
        verts[static_cast<size_t>(i)] = RenderVertex::Make(s.x, s.y, color, t.x, t.y);
    }
    ctx_.AddTriangles(texture, verts.data(), count, indices, indexCount);
}
