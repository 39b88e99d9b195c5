#pragma once
// World-wide 2D physics: settings, the layer collision matrix and queries.
//
// Queries see the colliders of simulated bodies and of the static world where the last step
// left them; colliders added, removed or reshaped since are taken into account, transforms
// moved since only after SyncTransforms(). A ray that starts inside a collider does not hit
// that collider. Triggers are hit when queriesHitTriggers is set.
#include "engine/scene/Layers.h"
#include "engine/scene/Math.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr; // the collider's
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;  // from the origin, world units
    float fraction = 0;  // distance / the distance asked for
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr unsigned AllLayers = Layers::Everything;
    static constexpr unsigned DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    // Solver iterations per step (Box2D's velocity and position iterations).
    static int velocityIterations;
    static int positionIterations;
    // Box2D's continuous collision (time of impact) for the whole world; see Physics2DSettings.
    static bool continuousPhysics;
    static bool queriesHitTriggers;

    // The 32 x 32 layer matrix; every pair collides by default. Changes apply to contacts
    // that already exist from the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layers that `layer` collides with, one bit each.
    static unsigned GetLayerCollisionMask(int layer);

    // The first collider along the ray. `direction` need not be unit length.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                unsigned layerMask = DefaultRaycastLayers);
    // Every collider along the ray, nearest first, each once.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = std::numeric_limits<float>::infinity(),
                                                unsigned layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, unsigned layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, unsigned layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, unsigned layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, unsigned layerMask = DefaultRaycastLayers);

    // Wakes every sleeping dynamic body with a shape whose box overlaps the area: something
    // under them was taken away (breakable ground cut) and Box2D lets them sleep otherwise.
    // Takes no pending collider change into account (it does not apply them first).
    static void WakeUpArea(Vector2 min, Vector2 max);

    // One physics step outside the frame loop (what the scene runs after each FixedUpdate):
    // pending changes, transforms into bodies, the step, poses back, contact callbacks.
    static void Simulate(float step);
    // Applies pending body, collider and joint changes and pushes transforms moved since the
    // last step into their bodies, now (ignored inside a contact callback).
    static void SyncTransforms();
    // Gravity, iterations, continuous collision, the layer matrix and queriesHitTriggers back to
    // their defaults.
    static void ResetSettings();

private:
    friend class PhysicsWorld;
    static Vector2 gravity_;
    static std::array<uint32_t, 32> collisionMask_;
};
