#pragma once
// Text placed in the world (labels over characters, demo captions). The text is
// rasterised at `fontSize` pixels (TextRasterizer) and drawn so that one of those pixels
// is characterSize / 100 world units: at characterSize 1 a 50-pixel font is half a unit
// tall. The anchor point of the text block sits on the object's position; the block turns
// and scales with the object.
//
// Fields: "text", "fontSize", "characterSize", "color", "anchor" (TextAnchor names:
// "UpperLeft" .. "LowerRight"), "alignment" ("Left", "Center", "Right"), "fontStyle"
// ("Normal", "Bold", "Italic", "BoldAndItalic"), "lineSpacing", "outlineWidth" (pixels),
// "outlineColor", "font" ("@Fonts/Name"; default the game font), plus the Renderer fields.
#include "engine/render/Renderer.h"
#include "engine/render/TextStyle.h"
#include "engine/scene/Animatable.h"

#include <memory>
#include <string>

class Font;

class TextMesh : public Renderer, public IColorTarget {
public:
    std::string text;
    int fontSize = 32;
    float characterSize = 1.0f;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    int outlineWidth = 0;
    Color outlineColor = Color::Black();
    std::shared_ptr<Font> font;

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // The block's size in world units at scale 1 (zero without a font or text).
    Vector2 Size() const;

    void Render(RenderContext& ctx) override;
    static void Reflect(TypeBuilder<TextMesh>& t);

private:
    TextStyle Style() const;
};
