/*
 * Draws a string as one textured quad, from a picture that TextRasterizer makes at screen
 * resolution. Sizes start as canvas units, become whole pixels in StyleFor and WrapPixels, and are
 * divided by the pixels per unit again to place the quad or report layout sizes. SizeFor picks the
 * font size first, since the style depends on it, and remembers its last best fit in fit_.
 */
#include "engine/ui/Text.h"

#include "engine/render/Font.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Rounds to the nearest pixel but never below 1, so a tiny font size does not become 0.
int Pixels(float units, float ppu) { return std::max(1, static_cast<int>(std::lround(units * ppu))); }

// Relies on TextAnchor counting row by row with its columns in TextAlignment's order: 5 gives
// column 2.
TextAlignment ColumnOf(TextAnchor a) { return static_cast<TextAlignment>(static_cast<int>(a) % 3); }
} // namespace

TextStyle Text::StyleFor(int size, float ppu) const {
    TextStyle s;
    s.font = font;
    s.size = Pixels(static_cast<float>(size), ppu);
    s.style = fontStyle;
    s.outlineWidth = outlineWidth > 0 ? Pixels(outlineWidth, ppu) : 0;
    s.outlineColor = outlineColor;
    // Without an outline the picture is white and tinted when drawn, so fades and state
    // tints reuse one picture.
    s.color = Color::White();
    s.alignment = ColumnOf(alignment);
    s.lineSpacing = lineSpacing;
    return s;
}

// 0 means no wrapping. A rectangle of no width wraps at 1 pixel instead, so it does not turn
// wrapping off.
int Text::WrapPixels(const Rect& r, float ppu) const {
    return horizontalOverflow == HorizontalWrapMode::Wrap ? Pixels(std::max(r.width, 0.0f), ppu) : 0;
}

int Text::SizeFor(const Rect& r, float ppu) const {
    if (!bestFit || text.empty()) return fontSize;
    const int key = (static_cast<int>(fontStyle) << 24) ^ (minSize << 12) ^ maxSize ^ static_cast<int>(lineSpacing * 1000.0f) ^
                    (static_cast<int>(horizontalOverflow) << 30) ^ static_cast<int>(reinterpret_cast<uintptr_t>(font.get()) & 0xffff);
    if (fit_.text == text && fit_.w == r.width && fit_.h == r.height && fit_.ppu == ppu && fit_.key == key) return fit_.size;
    const int wrap = WrapPixels(r, ppu);
    // Half a pixel of slack matches whole-pixel pictures to fractional rectangles: 20.3 units at 2
    // pixels per unit is 40.6, and a picture 41 pixels high still fits under 41.1.
    const float maxW = r.width * ppu + 0.5f, maxH = r.height * ppu + 0.5f;
    auto fits = [&](int size) {
        const RenderedText* t = TextRasterizer::Render(StyleFor(size, ppu), text, wrap);
        if (!t) return true;
        return static_cast<float>(t->height) <= maxH && (wrap > 0 || static_cast<float>(t->width) <= maxW);
    };
    // Bisects, taking it that when one size fits the smaller ones do too. From 10 to 40 it tries
    // 25, then 33 if that fits or 17 if not. When none fits, the lower limit is used.
    int lo = std::min(minSize, maxSize), hi = std::max(minSize, maxSize), best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (fits(mid)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    fit_ = FitCache{text, r.width, r.height, ppu, key, best};
    return best;
}

const RenderedText* Text::RenderFor(const Rect& r, float ppu) const {
    if (text.empty()) return nullptr;
    return TextRasterizer::Render(StyleFor(SizeFor(r, ppu), ppu), text, WrapPixels(r, ppu));
}

int Text::resolvedFontSize() const {
    const RectTransform* rt = rectTransform();
    return rt ? SizeFor(rt->rect(), canvasPixelsPerUnit()) : fontSize;
}

int Text::lineCount() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return 0;
    const RenderedText* t = RenderFor(rt->rect(), canvasPixelsPerUnit());
    return t ? t->lines : 0;
}

// Uses fontSize even with bestFit, so the preferred width does not depend on the current
// rectangle.
float Text::layoutPreferredSize(int axis) const {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return 0;
    const float ppu = canvasPixelsPerUnit();
    const TextStyle style = StyleFor(fontSize, ppu);
    const RenderedText* t = axis == 0 ? TextRasterizer::Render(style, text, 0)
                                      : TextRasterizer::Render(style, text, WrapPixels(rt->rect(), ppu));
    if (!t) return 0;
    return static_cast<float>(axis == 0 ? t->width : t->height) / ppu;
}

void Text::Draw(UiDrawContext& dc) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = DrawColor(dc.alpha());
    if (c.a <= 0) return;
    const float ppu = std::max(dc.pixelsPerUnit(), 1e-4f);
    const Rect r = rt->rect();
    TextStyle style = StyleFor(SizeFor(r, ppu), ppu);
    Color tint = c;
    if (style.outlineWidth > 0) {
        // The outline keeps its own colour: the text colour goes into the picture.
        style.color = Color(c.r, c.g, c.b, 1.0f);
        tint = Color(1, 1, 1, c.a);
    }
    const RenderedText* t = TextRasterizer::Render(style, text, WrapPixels(r, ppu));
    if (!t || !t->texture || t->height <= 0) return;

    float heightPx = static_cast<float>(t->height);
    if (verticalOverflow == VerticalWrapMode::Truncate && heightPx > r.height * ppu + 0.5f) {
        // Keep the lines that fit whole: n lines take (n - 1) line steps plus one line's height.
        const int outline = 2 * style.outlineWidth;
        // Takes the line steps and the outline off the picture's height. At 100 pixels with 3
        // lines, a step of 30 and an outline of 2, one line is 100 - 60 - 4 = 36; two lines then
        // need 30 + 36 + 4 = 70 and fit a rectangle 80 pixels high.
        const int lineHeight = t->height - (t->lines - 1) * t->lineHeight - outline;
        int n = t->lines;
        while (n > 0 && static_cast<float>((n - 1) * t->lineHeight + lineHeight + outline) > r.height * ppu + 0.5f) --n;
        if (n == 0) return;
        heightPx = static_cast<float>((n - 1) * t->lineHeight + lineHeight + outline);
    }
    const float bw = static_cast<float>(t->width) / ppu, bh = heightPx / ppu;
    const Vector2 f = AnchorFraction(alignment);
    // A block larger than the rectangle gets a negative offset: centred, 260 wide in 200 starts 30
    // to the left.
    const Vector2 min(r.x + (r.width - bw) * f.x, r.y + (r.height - bh) * f.y);
    // The texture range is cut by the same share as the quad's height, so truncated text is
    // cropped, not squashed.
    dc.AddQuad(t->texture.get(), min, min + Vector2(bw, bh), tint, Vector4(0, 0, 1, heightPx / static_cast<float>(t->height)));
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("horizontalOverflow", &Text::horizontalOverflow);
    t.Field("verticalOverflow", &Text::verticalOverflow);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("bestFit", &Text::bestFit);
    t.Field("minSize", &Text::minSize);
    t.Field("maxSize", &Text::maxSize);
    t.Field("outlineWidth", &Text::outlineWidth);
    t.Field("outlineColor", &Text::outlineColor);
}
