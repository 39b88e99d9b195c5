/*
 * Makes the 2D physics classes known to the engine's type registry and ties the life of the one
 * PhysicsWorld to the start and stop of the module. Registration only describes types and touches
 * no world. Init then brings the world into being, and Shutdown takes it down again.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2DSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/TypeRegistry.h"

namespace PhysicsModule {

void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    r.AddEnum<RigidbodyType2D>("RigidbodyType2D", {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
    r.AddEnum<ForceMode2D>("ForceMode2D", {{"Force", 0}, {"Impulse", 1}});
    r.AddEnum<CapsuleDirection2D>("CapsuleDirection2D", {{"Vertical", 0}, {"Horizontal", 1}});
    r.AddEnum<CollisionDetectionMode2D>("CollisionDetectionMode2D", {{"Discrete", 0}, {"Continuous", 1}});

    // Collider2D and Joint2D are added ahead of the types that name them as Base; a new collider
    // or joint type keeps that order when it goes below its base.
    r.Add<Rigidbody2D>("Rigidbody2D", &Rigidbody2D::Reflect).Base<Behaviour>();
    r.Add<Physics2DSettings>("Physics2DSettings", &Physics2DSettings::Reflect).Base<Behaviour>();
    r.Add<Collider2D>("Collider2D", &Collider2D::Reflect).Base<Behaviour>();
    r.Add<CircleCollider2D>("CircleCollider2D", &CircleCollider2D::Reflect).Base<Collider2D>();
    r.Add<BoxCollider2D>("BoxCollider2D", &BoxCollider2D::Reflect).Base<Collider2D>();
    r.Add<CapsuleCollider2D>("CapsuleCollider2D", &CapsuleCollider2D::Reflect).Base<Collider2D>();
    r.Add<PolygonCollider2D>("PolygonCollider2D", &PolygonCollider2D::Reflect).Base<Collider2D>();
    r.Add<EdgeCollider2D>("EdgeCollider2D", &EdgeCollider2D::Reflect).Base<Collider2D>();
    r.Add<ChainCollider2D>("ChainCollider2D", &ChainCollider2D::Reflect).Base<Collider2D>();
    r.Add<Joint2D>("Joint2D", &Joint2D::Reflect).Base<Behaviour>();
    r.Add<HingeJoint2D>("HingeJoint2D", &HingeJoint2D::Reflect).Base<Joint2D>();
    r.Add<FixedJoint2D>("FixedJoint2D", &FixedJoint2D::Reflect).Base<Joint2D>();
    r.Add<DistanceJoint2D>("DistanceJoint2D", &DistanceJoint2D::Reflect).Base<Joint2D>();
}

// Get is called for its side effect: the first call builds the world and adds it to the current
// scene as a system. The options are not read, and the result is true in every case.
bool Init(const EngineOptions&) {
    PhysicsWorld::Get();
    return true;
}

// Does nothing when no world exists, so a second call has no effect.
void Shutdown() { PhysicsWorld::DestroyInstance(); }

} // namespace PhysicsModule
