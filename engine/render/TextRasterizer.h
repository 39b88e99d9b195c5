#pragma once
// Text to pictures, with SDL_ttf, cached.
//
//   const RenderedText* t = TextRasterizer::Render(style, "得分 Score: 120", wrapWidthPx);
//   // t->texture (null for empty text), t->width x t->height pixels, t->lines
//
// Lines break at '\n' and, when wrapWidthPx > 0, before the first word that would pass
// that width: at spaces, and between Chinese or Japanese characters (never before closing
// punctuation such as "，。！" nor after opening brackets). A word longer than the width is
// cut. Lines line up inside the block by style.alignment; placing the block (anchors,
// rectangles) is the caller's business.
//
// The picture is drawn in style.color. For text whose colour changes often (fades,
// blinking), render it white and tint it with the vertex colour instead, so the cache keeps
// one picture. An outline (style.outlineWidth pixels) adds that margin on every side.
//
// The cache key is (font, size, colour, style, outline, alignment, spacing, wrap width,
// text). Least recently used entries go when the pictures pass the budget, but never one
// used in the current frame: a returned pointer stays valid for the rest of the frame
// (keep `texture`, a shared_ptr, to hold the picture longer).
//
// Without a font (see Font::Default) Render returns null.
#include "engine/render/TextStyle.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class Texture;

struct RenderedText {
    std::shared_ptr<Texture> texture; // null when there is nothing to draw
    int width = 0, height = 0;        // pixels, outline included
    int lines = 0;
    int lineHeight = 0;               // pixels from one line to the next
    std::vector<int> lineWidths;      // pixels, outline excluded
    size_t bytes = 0;                 // memory held by the picture
};

class TextRasterizer {
public:
    static const RenderedText* Render(const TextStyle& style, std::string_view utf8, int wrapWidthPx = 0);

    // Memory the cached pictures may hold (default 32 MB).
    static void SetBudget(size_t bytes);
    static size_t budget();
    static size_t cachedBytes();
    static size_t cachedCount();
    static void ClearCache();
};
