#pragma once
// One cut into breakable sprites, in world units: a circle (an ellipse when stretched) or a
// box, with its own axes turned by `angle`, either in one place (`from` == `to`) or swept
// along the segment from `from` to `to` (what a stamp that moves cuts between two frames).
#include "engine/physics/Collider2D.h"
#include "engine/scene/Math.h"

enum class DestructibleShape { Circle = 0, Box = 1 };

struct DestructibleCut {
    DestructibleShape shape = DestructibleShape::Circle;
    Vector2 from{0, 0};
    Vector2 to{0, 0};
    Vector2 halfSize{0.5f, 0.5f}; // radii of the ellipse, or half the box, along its axes
    float angle = 0;              // degrees, counter-clockwise

    static DestructibleCut Circle(Vector2 centre, float radius) {
        DestructibleCut c;
        c.from = c.to = centre;
        c.halfSize = Vector2(radius, radius);
        return c;
    }
    static DestructibleCut Box(Vector2 centre, Vector2 size, float degrees = 0) {
        DestructibleCut c;
        c.shape = DestructibleShape::Box;
        c.from = c.to = centre;
        c.halfSize = size * 0.5f;
        c.angle = degrees;
        return c;
    }

    // World-space box around everything the cut removes.
    Bounds2D bounds() const;
    // From a world offset (from `from`) to the shape's unit space, where the ellipse is the
    // unit circle and the box the square -1..1.
    Vector2 ToUnit(Vector2 worldOffset) const;
    // Whether a world point is removed.
    bool Contains(Vector2 world) const;
    // The same test in unit space, with the sweep `s` = ToUnit(to - from).
    static bool ContainsUnit(DestructibleShape shape, Vector2 q, Vector2 s);
    // The values of t for which p + t d lies in the swept unit circle (a circle cut in unit
    // space): false when none, else the interval lo..hi.
    static bool CircleSpan(Vector2 p, Vector2 d, Vector2 s, float& lo, float& hi);
};
