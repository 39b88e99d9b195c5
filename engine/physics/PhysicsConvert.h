#pragma once
// Conversions between engine and Box2D values (internal to engine/physics).
#include "engine/scene/Math.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

class Collider2D;
class Rigidbody2D;
class Joint2D;

namespace physics_detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Box2D only hands out user data through non-const accessors.
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Rigidbody2D* BodyOf(const b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline Joint2D* JointOf(b2Joint* j) { return reinterpret_cast<Joint2D*>(j->GetUserData().pointer); }

// The angle (radians) a rotation gives the xy plane: where it turns the x axis to. A
// rotation that tips the x axis out of the plane falls back on the y axis.
inline float PlaneAngle(const Quaternion& q) {
    Vector3 x = q * Vector3(1, 0, 0);
    if (x.x * x.x + x.y * x.y > 1e-8f) return std::atan2(x.y, x.x);
    Vector3 y = q * Vector3(0, 1, 0);
    return std::atan2(-y.x, y.y);
}

// Into (-pi, pi].
inline float WrapPi(float a) {
    const float twoPi = 2.0f * Mathf::PI;
    a = std::fmod(a, twoPi);
    if (a > Mathf::PI) a -= twoPi;
    else if (a <= -Mathf::PI) a += twoPi;
    return a;
}

inline bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace physics_detail
