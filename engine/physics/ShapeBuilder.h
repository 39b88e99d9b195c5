#pragma once
// Collects the shapes of one collider in the space of the Box2D body it belongs to, and
// checks each one on the way in. A collider describes itself in its own local units
// (offset, size, points); `toBody` maps those into the body's frame, including the
// object's scale and any rotation or offset between the collider's object and the body's.
//
// A shape Box2D would reject (zero size, degenerate polygon, chain points too close) is
// not added: the builder notes an error naming the object and carries on with the rest.
// Report() logs the notes, once for as long as they stay the same, so a shape that is
// rebuilt every step (a scale animation through zero) does not flood the log.
// Internal to engine/physics.
#include "engine/scene/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Collider2D;

// x' = a x + c y + tx,  y' = b x + d y + ty
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float Det() const { return a * d - b * c; }
    bool NearlyEquals(const Affine2D& o, float eps) const {
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps && std::fabs(c - o.c) <= eps &&
               std::fabs(d - o.d) <= eps && std::fabs(tx - o.tx) <= eps && std::fabs(ty - o.ty) <= eps;
    }
};

class ShapeBuilder {
public:
    struct Piece {
        enum class Kind : uint8_t { Circle, Polygon, Edge, Chain };
        Kind kind = Kind::Circle;
        Vector2 center{0, 0};          // circle
        float radius = 0;              // circle
        std::vector<Vector2> points;   // polygon hull (ccw), edge (2), chain
        bool loop = false;             // chain
    };

    ShapeBuilder(const Affine2D& toBody, const Collider2D& owner) : toBody_(toBody), owner_(owner) {}

    const Affine2D& toBody() const { return toBody_; }

    // A circle; the radius grows with the larger of the two axis scales.
    void Circle(Vector2 localCenter, float localRadius);
    // A circle whose radius is already in body units.
    void CircleBodyRadius(Vector2 localCenter, float bodyRadius);
    // A convex polygon of at most 8 points, in any order.
    void Convex(const std::vector<Vector2>& localPoints);
    // Any simple outline; concave ones are split into convex pieces.
    void Outline(const std::vector<Vector2>& localPath, int pathIndex);
    // Two-sided segments between consecutive points.
    void Edges(const std::vector<Vector2>& localPoints);
    // A one-sided Box2D chain (it stops things on the right-hand side of each edge, see
    // ChainCollider2D.h).
    void Chain(const std::vector<Vector2>& localPoints, bool loop);

    void Error(std::string_view what);
    void Warning(std::string_view what);
    // Logs the notes unless they are the ones logged last time (`lastReport` remembers).
    void Report(size_t& lastReport) const;

    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    std::string Who() const;
    Affine2D toBody_;
    const Collider2D& owner_;
    std::vector<Piece> pieces_;
    std::vector<std::pair<bool, std::string>> notes_; // (is an error, text)
};
