#pragma once
// The screen the game draws on, in pixels: the window's drawable size, or the headless
// frame. Positions on it (touches, camera projections) have their origin at the bottom
// left with y going up.
#include "engine/scene/Math.h"

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // The part of the screen clear of notches and rounded corners (the whole screen on a
    // desktop, unless --safe-area simulates a notch).
    static Rect safeArea();
    static float dpi() { return 160.0f; }

    // Set by the render module when the window opens or is resized.
    static void SetSize(int w, int h);
    static void SetSafeArea(Rect r) { safeArea_ = r; }

private:
    static int width_;
    static int height_;
    static Rect safeArea_;
};
