#pragma once
// Quads that make up a sprite drawn simple, sliced or tiled over a rectangle, in the
// sprite's local plane (units of the caller's choice, y up). Shared by the world sprite
// renderer and the UI image, so both cut tiles and slices the same way, always with
// texture coordinates inside 0..1.
#include "engine/scene/Math.h"

#include <vector>

class Sprite;

struct SpriteQuad {
    Vector2 min, max;   // corners, y up
    Vector4 uv;         // u0, v0 (top left), u1, v1 (bottom right)
};

namespace SpriteGeometry {
// The whole sprite over `area` (min..max).
void Simple(const Sprite& sprite, Vector2 min, Vector2 max, std::vector<SpriteQuad>& out);
// Nine slices: the border (pixels) at `unitsPerPixel` scale, the middle stretched.
void Sliced(const Sprite& sprite, Vector2 min, Vector2 max, float unitsPerPixel, std::vector<SpriteQuad>& out);
// Whole sprites of `tileSize` from the bottom-left corner; the last row and column cut.
// At most `maxTiles` quads (a runaway size draws the first ones only).
void Tiled(const Sprite& sprite, Vector2 min, Vector2 max, Vector2 tileSize, std::vector<SpriteQuad>& out, int maxTiles = 16384);
} // namespace SpriteGeometry
