/*
 * Holds the screen size and safe area as shared static state; an empty safe area reads as the
 * whole screen.
 */
#include "engine/render/Screen.h"

int Screen::width_ = 1080;
int Screen::height_ = 1920;
Rect Screen::safeArea_{0, 0, 0, 0};

Rect Screen::safeArea() {
    if (safeArea_.width <= 0 || safeArea_.height <= 0) return Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    return safeArea_;
}

void Screen::SetSize(int w, int h) {
    // Kept at 1 or more, so dividing by the size stays defined.
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
}
