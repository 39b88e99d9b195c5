#pragma once
// A block of text inside the rectangle, drawn through TextRasterizer in the game's font (which
// covers Chinese and Latin) unless `font` names another.
//
// The text is rasterised at fontSize canvas units scaled to screen pixels, so it stays sharp
// at any window size. `alignment` (the nine TextAnchor points) places the block inside the
// rectangle and lines up its lines (left, centre, right). horizontalOverflow Wrap breaks lines
// at the rectangle's width (between words, and between Chinese characters), Overflow lets
// them run past it; verticalOverflow Truncate shows only the lines that fit its height whole,
// Overflow shows them all. bestFit picks the largest size from minSize to maxSize at which
// the text fits the rectangle. outlineWidth (canvas units) draws an outline in outlineColor.
//
// For layout the preferred width is the unwrapped text's, the preferred height the text's
// wrapped at the current width.
//
// Fields: "text", "font" ("@Fonts/Name"), "fontSize", "fontStyle" ("Normal", "Bold",
// "Italic", "BoldAndItalic"), "alignment", "horizontalOverflow" ("Wrap", "Overflow"),
// "verticalOverflow" ("Truncate", "Overflow"), "lineSpacing", "bestFit", "minSize",
// "maxSize", "outlineWidth", "outlineColor", plus Graphic's ("color" is the text colour).
#include "engine/render/TextStyle.h"
#include "engine/ui/Graphic.h"

#include <string>

class Font;
struct RenderedText;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

    // The size the text is drawn at (fontSize, or the best fit for the current rectangle).
    int resolvedFontSize() const;
    // Lines the text takes at the current rectangle (before truncation); 0 without a font.
    int lineCount() const;

    void Draw(UiDrawContext& dc) override;
    float layoutPreferredSize(int axis) const override;
    static void Reflect(TypeBuilder<Text>& t);

private:
    TextStyle StyleFor(int size, float ppu) const;
    int WrapPixels(const Rect& r, float ppu) const;
    int SizeFor(const Rect& r, float ppu) const;
    const RenderedText* RenderFor(const Rect& r, float ppu) const;

    struct FitCache {
        std::string text;
        float w = -1, h = -1, ppu = -1;
        int key = 0;
        int size = 0;
    };
    mutable FitCache fit_;
};
