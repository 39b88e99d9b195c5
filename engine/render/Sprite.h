#pragma once
// A rectangle of a texture placed in the world: its size in world units is the rectangle
// in pixels divided by pixelsPerUnit, and the pivot is the point of it that sits on the
// renderer's position.
//
// Loaded by path like the picture it shows ("@Image/Punch/Punch_02" as a sprite field gives
// the whole picture, pivot at the centre, 100 pixels a unit). A sidecar file next to the
// picture, "<name>.sprite.json", may override any of:
//   { "rect": [x, y, w, h],          pixels, image coordinates (origin top left)
//     "pivot": [0.5, 0],             fraction of the rect, (0, 0) = bottom left
//     "pixelsPerUnit": 100,
//     "border": [l, b, r, t],        pixels kept unscaled by sliced drawing
//     "filterMode": "Point" }        "Point", "Bilinear" (the picture's filter)
#include "engine/scene/Math.h"

#include <memory>
#include <string>

class Texture;

class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at the centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                       // pixels of the texture, origin top left
    Vector2 pivot{0.5f, 0.5f};       // 0..1 of the rect, origin bottom left
    float pixelsPerUnit = 100.0f;
    Vector4 border{0, 0, 0, 0};      // left, bottom, right, top, in pixels

    // World size at scale 1.
    Vector2 size() const { return Vector2(rect.width, rect.height) / pixelsPerUnit; }
    // The rect as texture coordinates: u0, v0 (top left) and u1, v1 (bottom right), in 0..1.
    Vector4 uv() const;

    // The loader for ".png" (and its sidecar), registered by the render module.
    static std::shared_ptr<Sprite> LoadResource(const std::string& resourcePath);
};
