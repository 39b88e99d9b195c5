/*
 * Turns rectangles, triangle lists and meshes into vertices and indices written straight into
 * space reserved in the frame's DrawList. Screen-space input is flipped from y up to target rows
 * as height minus y, while AddMesh projects local vertices through worldToPixel_, which already
 * yields target pixels, so SetWorld has to supply the camera's matrix first. The clip stack holds
 * rectangles in target pixels, and ApplyClip hands the current one to the list. The drawing
 * methods read that clip back and skip their work when it is empty.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

RenderContext::RenderContext(DrawList& list, int targetWidth, int targetHeight, Camera* camera)
    : list_(list), width_(targetWidth), height_(targetHeight), camera_(camera) {}

void RenderContext::SetWorld(const Matrix4& worldToPixel, float pixelsPerUnit, float nearClip, float farClip) {
    worldToPixel_ = worldToPixel;
    pixelsPerUnit_ = pixelsPerUnit;
    near_ = nearClip;
    far_ = farClip;
}

// Starts a fresh clip state: rectangles still pushed are dropped, since they were cut against the
// former base. Null means no base; base_ then keeps its old value, which hasBase_ hides.
void RenderContext::SetBaseClip(const PixelRect* clip) {
    hasBase_ = clip != nullptr;
    if (clip) base_ = *clip;
    clips_.clear();
    ApplyClip();
}

// The edges are rounded, not the size, so rectangles that share an edge meet without gap or
// overlap. On a target 1920 high, y 10.4 with height 20.4 gives top 1889 (from 1889.2) and bottom
// 1910 (from 1909.6), so 21 rows.
PixelRect RenderContext::ToTarget(const Rect& r) const {
    // Pixel edges: a rectangle from y to y + h (y up) covers target rows H - y - h .. H - y.
    int x0 = static_cast<int>(std::lround(r.x));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int top = static_cast<int>(std::lround(static_cast<float>(height_) - (r.y + r.height)));
    int bottom = static_cast<int>(std::lround(static_cast<float>(height_) - r.y));
    // A negative width or height ends up as an empty rectangle.
    return PixelRect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

void RenderContext::ApplyClip() {
    if (clips_.empty()) {
        if (hasBase_) list_.SetClip(base_);
        else list_.ClearClip();
        return;
    }
    list_.SetClip(clips_.back());
}

// Each entry is stored already cut by the one below it, or by the base when the stack is empty, so
// the top alone is the full intersection and popping needs no recalculation.
void RenderContext::PushClip(const Rect& screenRect) {
    PixelRect r = ToTarget(screenRect);
    if (!clips_.empty()) r = r.Intersect(clips_.back());
    else if (hasBase_) r = r.Intersect(base_);
    clips_.push_back(r);
    ApplyClip();
}

void RenderContext::PopClip() {
    // A pop with nothing pushed leaves the base clip, or none, in force.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

// All checks come before Reserve, so a refused call leaves the list untouched. Empty input and an
// empty clip count as success, and both return before the indices are looked at.
bool RenderContext::AddTriangles(const Texture* texture, const RenderVertex* v, int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return true;
    if (list_.hasClip() && list_.clip().Empty()) return true;
    for (int k = 0; k < indexCount; ++k)
        if (indices[k] < 0 || indices[k] >= vertexCount) return false;
    if (indexCount % 3 != 0) return false;
    DrawList::Span s = list_.Reserve(texture, vertexCount, indexCount);
    const float h = static_cast<float>(height_);
    for (int k = 0; k < vertexCount; ++k) {
        RenderVertex o = v[k];
        o.y = h - o.y;
        if (texture) {
            o.u = std::clamp(o.u, 0.0f, 1.0f);
            o.v = std::clamp(o.v, 0.0f, 1.0f);
        }
        s.vertices[k] = o;
    }
    // The caller's indices count from its own first vertex; with a base of 40, index 2 becomes 42.
    for (int k = 0; k < indexCount; ++k) s.indices[k] = s.base + indices[k];
    return true;
}

void RenderContext::AddQuad(const Texture* texture, const Rect& r, Color color, Vector4 uv) {
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    AddQuad(texture, corners, color, uv);
}

void RenderContext::AddQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector4 uv) {
    if (list_.hasClip() && list_.clip().Empty()) return;
    DrawList::Span s = list_.Reserve(texture, 4, 6);
    // The corners arrive bottom left first, so they are written from 3 down to 0 to put the top
    // left, which shows u0, v0, in front.
    const float h = static_cast<float>(height_);
    float u0 = std::clamp(uv.x, 0.0f, 1.0f), v0 = std::clamp(uv.y, 0.0f, 1.0f);
    float u1 = std::clamp(uv.z, 0.0f, 1.0f), v1 = std::clamp(uv.w, 0.0f, 1.0f);
    // Top left, top right, bottom right, bottom left in target order: two triangles that
    // SDL's software renderer recognises as a rectangle when the quad is upright.
    s.vertices[0] = RenderVertex::Make(corners[3].x, h - corners[3].y, color, u0, v0);
    s.vertices[1] = RenderVertex::Make(corners[2].x, h - corners[2].y, color, u1, v0);
    s.vertices[2] = RenderVertex::Make(corners[1].x, h - corners[1].y, color, u1, v1);
    s.vertices[3] = RenderVertex::Make(corners[0].x, h - corners[0].y, color, u0, v1);
    const int b = s.base;
    s.indices[0] = b;
    s.indices[1] = b + 1;
    s.indices[2] = b + 2;
    s.indices[3] = b;
    s.indices[4] = b + 2;
    s.indices[5] = b + 3;
}

void RenderContext::AddMesh(const Texture* texture, const Matrix4& localToWorld, const Vector3* positions, const Vector2* uv,
                            const Color* colors, int vertexCount, const int* indices, int indexCount, Color tint) {
    // A trailing partial triangle is cut off, 7 indices becoming 6, where AddTriangles would
    // refuse the call.
    indexCount -= indexCount % 3;
    if (vertexCount <= 0 || indexCount < 3) return;
    if (list_.hasClip() && list_.clip().Empty()) return;
    const Matrix4 m = worldToPixel_ * localToWorld;
    // Rows of the x, y and z outputs, so each vertex costs nine multiply-adds.
    const float ax = m[0][0], bx = m[1][0], cx = m[2][0], dx = m[3][0];
    // The first subscript is the column, so the translation sits in m[3]. The fourth output is
    // neither computed nor divided by, which holds only while the combined matrix is affine.
    const float ay = m[0][1], by = m[1][1], cy = m[2][1], dy = m[3][1];
    const float az = m[0][2], bz = m[1][2], cz = m[2][2], dz = m[3][2];

    DrawList::Span s = list_.Reserve(texture, vertexCount, indexCount);
    depth_.resize(static_cast<size_t>(vertexCount));
    // The bounds start inside out, so the first vertex sets both ends.
    float zmin = 1e30f, zmax = -1e30f;
    float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
    const RenderVertex white = RenderVertex::Make(0, 0, tint);
    for (int k = 0; k < vertexCount; ++k) {
        const Vector3& p = positions[k];
        RenderVertex& o = s.vertices[k];
        o = white;
        o.x = ax * p.x + bx * p.y + cx * p.z + dx;
        o.y = ay * p.x + by * p.y + cy * p.z + dy;
        float z = az * p.x + bz * p.y + cz * p.z + dz;
        depth_[static_cast<size_t>(k)] = z;
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
        xmin = std::min(xmin, o.x);
        xmax = std::max(xmax, o.x);
        ymin = std::min(ymin, o.y);
        ymax = std::max(ymax, o.y);
        if (uv && texture) {
            o.u = std::clamp(uv[k].x, 0.0f, 1.0f);
            o.v = std::clamp(uv[k].y, 0.0f, 1.0f);
        }
        if (colors) o.SetColor(colors[k] * tint);
    }
    // Wholly outside the view (the camera's viewport, or the target), or wholly before the
    // near or behind the far plane: nothing of it would be drawn.
    const PixelRect view = list_.hasClip() ? list_.clip() : PixelRect{0, 0, width_, height_};
    // In x and y, touching the view's edge already counts as outside; a depth equal to near_ or
    // far_ counts as inside.
    if (xmax <= static_cast<float>(view.x) || xmin >= static_cast<float>(view.x + view.w) || ymax <= static_cast<float>(view.y) ||
        ymin >= static_cast<float>(view.y + view.h) || zmax < near_ || zmin > far_) {
        // The bounds are known only once the vertices are written, so the span is handed back here
        // with the same counts it was reserved with.
        list_.Unreserve(vertexCount, indexCount);
        return;
    }
    const bool allInside = zmin >= near_ && zmax <= far_;
    const int b = s.base;
    if (allInside) {
        for (int k = 0; k < indexCount; ++k) s.indices[k] = b + indices[k];
        return;
    }
    // Some vertices lie outside the clip planes: drop the triangles wholly outside (they
    // become degenerate, which draws nothing).
    for (int t = 0; t + 2 < indexCount; t += 3) {
        // A triangle crossing a plane is kept whole, not cut: with near_ at 1, depths 0.5, 0.6 and
        // 2 stay, while 0.5, 0.6 and 0.7 go.
        float z0 = depth_[static_cast<size_t>(indices[t])], z1 = depth_[static_cast<size_t>(indices[t + 1])],
              z2 = depth_[static_cast<size_t>(indices[t + 2])];
        bool out = (z0 < near_ && z1 < near_ && z2 < near_) || (z0 > far_ && z1 > far_ && z2 > far_);
        // Repeating the first index three times keeps the index count as reserved.
        for (int k = 0; k < 3; ++k) s.indices[t + k] = b + (out ? indices[t] : indices[t + k]);
    }
}
