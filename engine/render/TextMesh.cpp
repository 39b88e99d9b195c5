/*
 * Draws a block of text in the world as one textured quad. Style() gathers the fields into the
 * request that both Size and Render pass to TextRasterizer, so measuring and drawing share the
 * same cached result. Pixels are then scaled to world units and the quad is shifted to put its
 * anchor on the object's position.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Transform.h"

TextStyle TextMesh::Style() const {
    TextStyle s;
    s.font = font;
    s.size = fontSize;
    // Without an outline the picture is white and tinted when drawn, so colour fades do
    // not make new pictures.
    s.color = outlineWidth > 0 ? Color(color.r, color.g, color.b, 1.0f) : Color::White();
    s.style = fontStyle;
    s.outlineWidth = outlineWidth;
    s.outlineColor = outlineColor;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    return s;
}

Vector2 TextMesh::Size() const {
    if (text.empty()) return {0, 0};
    // A wrap width of 0 means that lines break only at '\n'.
    const RenderedText* r = TextRasterizer::Render(Style(), text, 0);
    if (!r) return {0, 0};
    const float k = characterSize / 100.0f;
    return {static_cast<float>(r->width) * k, static_cast<float>(r->height) * k};
}

void TextMesh::Render(RenderContext& ctx) {
    if (text.empty() || color.a <= 0.0f) return;
    const RenderedText* r = TextRasterizer::Render(Style(), text, 0);
    // Text with nothing to show, such as blank lines, has a result but no texture.
    if (!r || !r->texture) return;
    const float k = characterSize / 100.0f;
    const float w = static_cast<float>(r->width) * k, h = static_cast<float>(r->height) * k;
    const Vector2 f = AnchorFraction(anchor);
    // A 200 x 50 pixel block at characterSize 1 is 2 x 0.5 units; with a fraction of (0.5, 0.5)
    // its lower left corner is at (-1, -0.25).
    const float x0 = -f.x * w, y0 = -f.y * h;
    const Vector3 pos[4] = {{x0, y0 + h, 0}, {x0 + w, y0 + h, 0}, {x0 + w, y0, 0}, {x0, y0, 0}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // With an outline both colours are already in the picture, so only alpha is applied here;
    // tinting by `color` would stain the outline too.
    Color tint = outlineWidth > 0 ? Color(1, 1, 1, color.a) : color;
    ctx.AddMesh(r->texture.get(), transform()->localToWorldMatrix(), pos, uv, nullptr, 4, idx, 6, tint);
}

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("color", &TextMesh::color);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("fontStyle", &TextMesh::fontStyle);
    t.Field("lineSpacing", &TextMesh::lineSpacing);
    t.Field("outlineWidth", &TextMesh::outlineWidth);
    t.Field("outlineColor", &TextMesh::outlineColor);
    t.Field("font", &TextMesh::font);
}
