#include "engine/destructible/DestructibleCut.h"

#include <algorithm>
#include <cmath>

Bounds2D DestructibleCut::bounds() const {
    const float a = angle * Mathf::Deg2Rad;
    const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    Vector2 e;
    if (shape == DestructibleShape::Circle) {
        // The ellipse's extent along x and y.
        const float cs = std::cos(a), sn = std::sin(a);
        e = Vector2(std::sqrt(halfSize.x * halfSize.x * cs * cs + halfSize.y * halfSize.y * sn * sn),
                    std::sqrt(halfSize.x * halfSize.x * sn * sn + halfSize.y * halfSize.y * cs * cs));
    } else {
        e = Vector2(halfSize.x * c + halfSize.y * s, halfSize.x * s + halfSize.y * c);
    }
    Bounds2D b;
    b.min = glm::min(from, to) - e;
    b.max = glm::max(from, to) + e;
    return b;
}

Vector2 DestructibleCut::ToUnit(Vector2 d) const {
    const float a = angle * Mathf::Deg2Rad;
    const float cs = std::cos(a), sn = std::sin(a);
    const float u = d.x * cs + d.y * sn, v = -d.x * sn + d.y * cs;
    return Vector2(halfSize.x > 0 ? u / halfSize.x : 1e30f, halfSize.y > 0 ? v / halfSize.y : 1e30f);
}

bool DestructibleCut::ContainsUnit(DestructibleShape shape, Vector2 q, Vector2 s) {
    if (shape == DestructibleShape::Circle) {
        // The unit circle swept along s: distance to the segment 0..s at most 1.
        const float len2 = glm::dot(s, s);
        float t = len2 > 0 ? glm::dot(q, s) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector2 d = q - s * t;
        return glm::dot(d, d) <= 1.0f;
    }
    // The unit square swept along s: some t in 0..1 with |q - t s| <= 1 on both axes.
    float lo = 0, hi = 1;
    for (int k = 0; k < 2; ++k) {
        const float qk = q[k], sk = s[k];
        if (std::fabs(sk) < 1e-9f) {
            if (std::fabs(qk) > 1.0f) return false;
            continue;
        }
        float t0 = (qk - 1.0f) / sk, t1 = (qk + 1.0f) / sk;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

bool DestructibleCut::Contains(Vector2 world) const { return ContainsUnit(shape, ToUnit(world - from), ToUnit(to - from)); }

namespace {

// t with |p + t d - c| <= 1.
bool DiscSpan(Vector2 p, Vector2 d, Vector2 c, float& lo, float& hi) {
    const Vector2 e = p - c;
    const float a = glm::dot(d, d), b = glm::dot(d, e), k = glm::dot(e, e) - 1.0f;
    if (a < 1e-12f) {
        if (k > 0) return false;
        lo = -1e30f;
        hi = 1e30f;
        return true;
    }
    const float disc = b * b - a * k;
    if (disc < 0) return false;
    const float r = std::sqrt(disc);
    lo = (-b - r) / a;
    hi = (-b + r) / a;
    return true;
}

// t with lo0 <= (p + t d) . axis <= hi0.
bool SlabSpan(Vector2 p, Vector2 d, Vector2 axis, float lo0, float hi0, float& lo, float& hi) {
    const float o = glm::dot(p, axis), v = glm::dot(d, axis);
    if (std::fabs(v) < 1e-12f) {
        if (o < lo0 || o > hi0) return false;
        lo = -1e30f;
        hi = 1e30f;
        return true;
    }
    float t0 = (lo0 - o) / v, t1 = (hi0 - o) / v;
    if (t0 > t1) std::swap(t0, t1);
    lo = t0;
    hi = t1;
    return true;
}

} // namespace

bool DestructibleCut::CircleSpan(Vector2 p, Vector2 d, Vector2 s, float& lo, float& hi) {
    // The swept circle is convex: its span on a line is the union of the spans of its two
    // end discs and of the band between them.
    bool any = false;
    float l, h;
    auto add = [&](float a, float b) {
        if (a > b) return;
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    };
    if (DiscSpan(p, d, Vector2(0), l, h)) add(l, h);
    const float len = glm::length(s);
    if (len > 1e-6f) {
        if (DiscSpan(p, d, s, l, h)) add(l, h);
        const Vector2 u = s / len, n(-u.y, u.x);
        float l1, h1, l2, h2;
        if (SlabSpan(p, d, u, 0, len, l1, h1) && SlabSpan(p, d, n, -1, 1, l2, h2)) add(std::max(l1, l2), std::min(h1, h2));
    }
    return any;
}
