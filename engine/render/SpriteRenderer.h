#pragma once
// Draws a sprite at its object's transform, tinted by `color`.
//
// Fields: "sprite" ("@Image/..."), "color", "flipX", "flipY", "drawMode" ("Simple",
// "Sliced", "Tiled"), "size" ([w, h] world units, for Sliced and Tiled), plus the Renderer
// fields. Simple draws the sprite at its own size. Tiled repeats it over `size` from the
// bottom-left corner, cutting the last row and column; Sliced keeps the sprite's border
// unscaled and stretches the middle over `size`. Flipping mirrors about the pivot.
#include "engine/render/Renderer.h"
#include "engine/scene/Animatable.h"

#include <memory>

class Sprite;

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer : public Renderer, public IColorTarget {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    void Render(RenderContext& ctx) override;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};
