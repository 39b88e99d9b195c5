#pragma once
// Polygon work for the collider builder, in plain vectors (no Box2D types).
//
// Debian's Box2D is built with assertions on, so a polygon it would reject aborts the
// process. ConvexHull() repeats what b2PolygonShape::Set does (weld points closer than half
// the linear slop, gift-wrap the hull, require three hull points and an area) and answers
// false instead of asserting; everything the builder hands to Box2D went through it.
//
// Decompose() splits a simple outline (either winding, no self-crossings) into convex
// pieces of at most kMaxVertices: ear clipping, then merging neighbouring pieces while the
// union stays convex and small enough (Hertel-Mehlhorn).
#include "engine/scene/Math.h"

#include <string>
#include <vector>

class ConvexDecomposition {
public:
    static constexpr float kLinearSlop = 0.005f; // b2_linearSlop, metres
    static constexpr int kMaxVertices = 8;       // b2_maxPolygonVertices
    // Smallest polygon area we pass on (square metres); Box2D asserts at FLT_EPSILON.
    static constexpr float kMinArea = 1e-6f;

    // The hull Box2D would build from `points` (at most kMaxVertices of them), counter-
    // clockwise. False, with the reason in `why`, when Box2D would reject the points.
    static bool ConvexHull(const std::vector<Vector2>& points, std::vector<Vector2>& hull, std::string* why = nullptr);

    // Convex pieces of a simple outline, each already checked by ConvexHull. Pieces too thin
    // for Box2D are dropped and counted in `dropped`. False when nothing usable is left or
    // the outline is not simple (the reason in `why`).
    static bool Decompose(const std::vector<Vector2>& outline, std::vector<std::vector<Vector2>>& pieces,
                          int* dropped = nullptr, std::string* why = nullptr);

    // Positive for counter-clockwise outlines.
    static float SignedArea(const std::vector<Vector2>& poly);
    static bool IsConvex(const std::vector<Vector2>& ccw);
    // The outline without repeated points (closer than `weld`), without a closing copy of
    // the first point and without points on a straight line between their neighbours.
    static std::vector<Vector2> Clean(const std::vector<Vector2>& outline, float weld);
};
