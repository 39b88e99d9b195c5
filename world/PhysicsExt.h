#pragma once
// The push a hit gives a body: the game's variant of an explosion force, used by every death
// and by loose structures.
#include "engine/scene/Math.h"

#include <functional>

class Rigidbody2D;

class PhysicsExt {
public:
    // The launched punch's current steering vector (its joystick input). The game's player
    // code sets this; null, or a zero vector, means a punch that is not being steered.
    static std::function<Vector3()> punchDirection;

    // Adds, in the continuous force mode (over the next physics step):
    //   1. d = the body's world position - explosionPosition when `explosion`; otherwise
    //      explosionPosition is ignored and d = punchDirection();
    //   2. (d.x, d.y) normalised x explosionForce x (1 - |d| / explosionRadius). The fall-off
    //      is not clamped: beyond the radius it turns negative and pulls the body in;
    //   3. when upliftModifier != 0, (0, 1) x explosionForce x (1 - upliftModifier /
    //      explosionRadius), whatever the distance.
    // A radius of 0 or less has no fall-off to speak of: nothing is added and a warning is logged.
    static void AddExplosionForce2(Rigidbody2D* body, float explosionForce, Vector3 explosionPosition,
                                   float explosionRadius, float upliftModifier, bool explosion);
};
