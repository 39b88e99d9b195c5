/*
 * Keeps an integer rectangle that starts out empty and grows to take in cells or whole other
 * rectangles.
 */
#pragma once
// A rectangle of mask cells (or pixels), bounds inclusive; x0 > x1 means empty.
#include <algorithm>

struct MaskRect {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    static MaskRect Of(int x0, int y0, int x1, int y1) { return {x0, y0, x1, y1}; }
    bool empty() const { return x1 < x0 || y1 < y0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    bool Overlaps(const MaskRect& o) const { return !empty() && !o.empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }

    void Add(int x, int y) {
        if (empty()) {
            *this = {x, y, x, y};
            return;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // Two opposite corners are enough: an empty receiver becomes the first and is then stretched
    // to the second.
    void Add(const MaskRect& o) {
        if (o.empty()) return;
        Add(o.x0, o.y0);
        Add(o.x1, o.y1);
    }
    MaskRect Grown(int n) const { return empty() ? *this : MaskRect{x0 - n, y0 - n, x1 + n, y1 + n}; }
    // Within 0..w-1 x 0..h-1.
    MaskRect Clipped(int w, int h) const {
        // An empty result becomes the default rectangle, so that such results compare equal under
        // ==, which looks at raw bounds. With w = 10, x from 8 to 14 becomes 8 to 9.
        MaskRect r{std::max(x0, 0), std::max(y0, 0), std::min(x1, w - 1), std::min(y1, h - 1)};
        return r.empty() ? MaskRect{} : r;
    }
    bool operator==(const MaskRect&) const = default;
};
