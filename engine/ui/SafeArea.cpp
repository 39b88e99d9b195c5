/*
 * Compares the screen's safe area with LastSafeArea every frame and, on a difference, turns its
 * pixels into anchors for Panel. The anchors are fractions, so the panel follows its parent's size
 * without further work here.
 */
#include "engine/ui/SafeArea.h"

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>

namespace {
std::string Format(Vector2 v) { return fmt::format("({:.2f}, {:.2f})", v.x, v.y); }
} // namespace

void SafeArea::Awake() {
    // Panel must be found before Refresh: ApplySafeArea records the area even without a panel, and
    // later frames would then skip it.
    Panel = dynamic_cast<RectTransform*>(transform());
    if (!Panel) Log::Errorf("SafeArea on '{}' needs a RectTransform", gameObject()->Path());
    Refresh();
}

void SafeArea::Update() { Refresh(); }

void SafeArea::Refresh() {
    const Rect r = Screen::safeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

void SafeArea::ApplySafeArea(Rect r) {
    LastSafeArea = r;
    if (!Panel) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Only the part on the screen counts: a rectangle reaching past it (a mistyped notch)
    // would carry the panel, and every screen in it, off the edge.
    const float x0 = std::clamp(r.x, 0.0f, w), y0 = std::clamp(r.y, 0.0f, h);
    // Clamping from x0 and y0, not from 0, keeps anchorMax from falling below anchorMin. On a
    // screen 2000 high, y = 100 and height 1800 give 0.05 and 0.95.
    const float x1 = std::clamp(r.x + r.width, x0, w), y1 = std::clamp(r.y + r.height, y0, h);
    const Vector2 anchorMin(x0 / w, y0 / h);
    const Vector2 anchorMax(x1 / w, y1 / h);
    Panel->SetAnchors(anchorMin, anchorMax);
    Log::Info("anchorMin : " + Format(anchorMin));
    Log::Info("anchorMax : " + Format(anchorMax));
    Log::Infof("New safe area applied to {}: x={}, y={}, w={}, h={} on full extents w={}, h={}", gameObject()->name, r.x, r.y,
               r.width, r.height, Screen::width(), Screen::height());
}
