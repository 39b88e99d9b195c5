#pragma once
// The limp bodies of characters (player, enemies, persons): the parts under a character's
// ragdoll root each carry a Rigidbody2D, their colliders and hinges. While the character
// lives the parts are frozen (not simulated, kinematic, colliders off) and follow the
// animation; at death they are released and may be thrown by the blast that killed them.
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

class GameObject;
class Rigidbody2D;

class Ragdoll {
public:
    // Every body under `root`, inactive parts included.
    static std::vector<Ref<Rigidbody2D>> Bodies(GameObject* root);
    // Simulation off, colliders off, kinematic: the parts follow their transforms.
    static void Freeze(const std::vector<Ref<Rigidbody2D>>& bodies);
    // Simulation on, colliders on, dynamic: the parts fall.
    static void Release(const std::vector<Ref<Rigidbody2D>>& bodies);
    // Throws the parts as a hit by the blast object `explosion` (tagged "Explosion") at the
    // contact point: with its Explosion's force, radius and uplift (or 500, 10, 0.5 without
    // one), along the fist's steering for a punch explosion, else away from the point.
    static void Throw(const std::vector<Ref<Rigidbody2D>>& bodies, GameObject* explosion, Vector2 contactPoint);
};
