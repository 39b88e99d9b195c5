#pragma once
// How a piece of text is drawn, shared by the world TextMesh and the UI Text widget.
#include "engine/scene/Math.h"

#include <memory>

class Font;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Which point of the text block sits on the object's position.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// How lines of different widths line up inside the block.
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

struct TextStyle {
    std::shared_ptr<Font> font;          // null: Font::Default()
    int size = 32;                       // pixels (em height)
    Color color = Color::White();
    FontStyle style = FontStyle::Normal;
    int outlineWidth = 0;                // pixels around each glyph, 0 for none
    Color outlineColor = Color::Black();
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;            // times the font's line height
};

// Horizontal and vertical fractions of an anchor: (0, 0) lower left, (1, 1) upper right.
inline Vector2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}
