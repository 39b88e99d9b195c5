#pragma once
// A Box2D chain through `points` (local units), open or closed (`loop`).
//
// Box2D chains are one-sided. Walking from each point to the next, a chain only stops
// things on its right-hand side, the side its surface normal points to; from the left
// they pass through. So:
//   - an open ground line is listed from right to left (its right-hand side is up);
//   - a loop wound counter-clockwise keeps things outside (a solid island); wound
//     clockwise it keeps them inside (a container).
// Mirroring the object (a negative scale) keeps the same side solid in local terms: the
// points are reversed before they reach Box2D. Use EdgeCollider2D for a two-sided line.
//
// Box2D aborts on chain points closer than 5 mm; such points are merged (with a warning),
// and a chain left with fewer than 2 points (3 for a loop) is skipped with an error.
#include "engine/physics/Collider2D.h"

#include <vector>

class ChainCollider2D : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    static void Reflect(TypeBuilder<ChainCollider2D>& t);

protected:
    void BuildShapes(ShapeBuilder& out) const override;

private:
    std::vector<Vector2> points_{{0.5f, 0.0f}, {-0.5f, 0.0f}};
    bool loop_ = false;
};
