#include "engine/render/SpriteGeometry.h"

#include "engine/render/Sprite.h"

#include <algorithm>

namespace SpriteGeometry {

void Simple(const Sprite& sprite, Vector2 min, Vector2 max, std::vector<SpriteQuad>& out) { out.push_back({min, max, sprite.uv()}); }

void Sliced(const Sprite& sprite, Vector2 min, Vector2 max, float unitsPerPixel, std::vector<SpriteQuad>& out) {
    const Vector4 uv = sprite.uv();
    const Vector4 b = sprite.border; // left, bottom, right, top (pixels)
    if (b == Vector4(0)) {
        Simple(sprite, min, max, out);
        return;
    }
    const float w = sprite.rect.width, h = sprite.rect.height;
    // Positions along x and y (y up), shrinking the borders when the area is too small.
    float bl = b.x * unitsPerPixel, br = b.z * unitsPerPixel, bb = b.y * unitsPerPixel, bt = b.w * unitsPerPixel;
    float sx = max.x - min.x, sy = max.y - min.y;
    if (bl + br > sx && bl + br > 0) {
        float k = sx / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > sy && bb + bt > 0) {
        float k = sy / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {min.x, min.x + bl, max.x - br, max.x};
    const float ys[4] = {min.y, min.y + bb, max.y - bt, max.y};
    // Texture coordinates: u left to right, v top to bottom, so y index 0 (bottom) is v1.
    const float us[4] = {uv.x, uv.x + (uv.z - uv.x) * (b.x / w), uv.z - (uv.z - uv.x) * (b.z / w), uv.z};
    const float vs[4] = {uv.w, uv.w - (uv.w - uv.y) * (b.y / h), uv.y + (uv.w - uv.y) * (b.w / h), uv.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.push_back({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}});
        }
}

void Tiled(const Sprite& sprite, Vector2 min, Vector2 max, Vector2 tile, std::vector<SpriteQuad>& out, int maxTiles) {
    if (tile.x <= 0 || tile.y <= 0) return;
    const Vector4 uv = sprite.uv();
    int count = 0;
    for (float y = min.y; y < max.y - 1e-6f; y += tile.y) {
        float y1 = std::min(y + tile.y, max.y);
        // The cut tile shows the bottom part of the picture: v runs from the top (v0).
        float fy = (y1 - y) / tile.y;
        float v0 = uv.w - (uv.w - uv.y) * fy;
        for (float x = min.x; x < max.x - 1e-6f; x += tile.x) {
            if (++count > maxTiles) return;
            float x1 = std::min(x + tile.x, max.x);
            float fx = (x1 - x) / tile.x;
            out.push_back({{x, y}, {x1, y1}, {uv.x, v0, uv.x + (uv.z - uv.x) * fx, uv.w}});
        }
    }
}

} // namespace SpriteGeometry
