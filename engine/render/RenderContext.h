#pragma once
// What a renderer or a UI drawer is given to draw with: the frame's DrawList, the camera
// being drawn (none in the overlay pass) and the conversions to target pixels.
//
// Two coordinate systems:
//  - screen space, for the UI: pixels with the origin at the BOTTOM left and y up, the same
//    as Screen, touches and Camera::WorldToScreenPoint. AddTriangles, AddQuad, PushClip.
//  - world space, for renderers: AddMesh takes local vertices and a local-to-world matrix
//    and projects them through the camera. worldToPixel() maps straight to the DrawList's
//    target pixels (origin TOP left) for renderers that build their geometry in pixels
//    (lines, particles) and then Reserve space in drawList() themselves.
//
// Texture coordinates: u left to right, v top to bottom of the picture, both 0..1 (SDL
// refuses anything outside; tile by splitting quads). A null texture draws vertex
// colours only. Triangles keep their submission order; consecutive ones with the same
// texture and clip are batched into one draw call.
//
// A sketch of a UI image:
//   renderSystem.RegisterOverlayDrawer([](RenderContext& ctx) {
//       ctx.PushClip(Rect{0, 0, 540, 400});                 // a scroll view's viewport
//       ctx.AddQuad(tex.get(), Rect{20, 20, 200, 80}, Color::White());
//       ctx.PopClip();
//   });
#include "engine/render/DrawList.h"
#include "engine/scene/Math.h"

#include <vector>

class Camera;
class Texture;

class RenderContext {
public:
    // Made by the render system for each pass. `camera` may be null (overlay pass).
    RenderContext(DrawList& list, int targetWidth, int targetHeight, Camera* camera);

    Camera* camera() const { return camera_; }
    DrawList& drawList() { return list_; }
    int targetWidth() const { return width_; }
    int targetHeight() const { return height_; }

    // ---- screen space (origin bottom left, y up) ----
    // Triangles with vertex positions in screen pixels; indices refer to `v`. False (nothing
    // drawn) when an index is out of range.
    bool AddTriangles(const Texture* texture, const RenderVertex* v, int vertexCount, const int* indices, int indexCount);
    // An upright rectangle showing `uv` (u0, v0, u1, v1: top-left and bottom-right corners
    // of the part of the picture) tinted by `color`.
    void AddQuad(const Texture* texture, const Rect& screenRect, Color color, Vector4 uv = {0, 0, 1, 1});
    // A quad with free corners (rotated widgets): bottom left, bottom right, top right, top left.
    void AddQuad(const Texture* texture, const Vector2 corners[4], Color color, Vector4 uv = {0, 0, 1, 1});
    // Clipping: what follows is cut to the intersection of every pushed rectangle (and of
    // the camera's viewport in a camera pass).
    void PushClip(const Rect& screenRect);
    void PopClip();

    // Screen point (y up) to target pixel (y down) and back: y' = height - y.
    Vector2 ScreenToTarget(Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

    // ---- world space (needs a camera) ----
    // World to target pixels: x, y in pixels (origin top left), z the distance in front of
    // the camera.
    const Matrix4& worldToPixel() const { return worldToPixel_; }
    Vector3 WorldToPixel(Vector3 world) const { return Vector3(worldToPixel_ * Vector4(world, 1.0f)); }
    // Target pixels per world unit at the camera's scale (orthographic: the same everywhere).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    // Local vertices through `localToWorld` and the camera. uv may be null (all 0), colors
    // may be null (all white); every vertex is multiplied by `tint`. Triangles wholly in
    // front of the near plane or behind the far plane are dropped. Indices must be in
    // range (Mesh::IsValid).
    void AddMesh(const Texture* texture, const Matrix4& localToWorld, const Vector3* positions, const Vector2* uv,
                 const Color* colors, int vertexCount, const int* indices, int indexCount, Color tint);

    // Render system: sets the camera's matrix, scale, clip planes and base clip.
    void SetWorld(const Matrix4& worldToPixel, float pixelsPerUnit, float nearClip, float farClip);
    void SetBaseClip(const PixelRect* clip);

private:
    PixelRect ToTarget(const Rect& screenRect) const;
    void ApplyClip();

    DrawList& list_;
    int width_, height_;
    Camera* camera_;
    Matrix4 worldToPixel_{1.0f};
    float pixelsPerUnit_ = 1;
    float near_ = -1e30f, far_ = 1e30f;
    bool hasBase_ = false;
    PixelRect base_;
    std::vector<PixelRect> clips_;
    std::vector<float> depth_; // scratch for AddMesh
};
