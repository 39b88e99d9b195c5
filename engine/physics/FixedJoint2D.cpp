/*
 * Makes a Box2D weld joint from the stored settings. The setters leave a live joint alone and ask
 * the base for a new one, since CreateJoint is where frequency and damping are read.
 */
#include "engine/physics/FixedJoint2D.h"

#include "engine/physics/JointBuild.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/resources/TypeRegistry.h"

using namespace physics_detail;

void FixedJoint2D::SetFrequency(float hz) {
    frequency_ = hz;
    Recreate();
}

void FixedJoint2D::SetDampingRatio(float r) {
    dampingRatio_ = r;
    Recreate();
}

b2Joint* FixedJoint2D::CreateJoint(const JointBuild& build) {
    b2WeldJointDef def;
    def.bodyA = build.bodyA;
    def.bodyB = build.bodyB;
    def.localAnchorA = build.bodyA->GetLocalPoint(ToB2(build.anchorA));
    def.localAnchorB = build.bodyB->GetLocalPoint(ToB2(build.anchorB));
    // The present angle becomes the rest angle, so each remake holds the bodies as they are turned
    // then.
    def.referenceAngle = build.bodyB->GetAngle() - build.bodyA->GetAngle();
    def.collideConnected = build.collideConnected;
    // Needs both bodies set, as their inertia enters the result. Otherwise stiffness stays 0,
    // which Box2D solves as a rigid angle.
    if (frequency_ > 0) b2AngularStiffness(def.stiffness, def.damping, frequency_, dampingRatio_, def.bodyA, def.bodyB);
    return build.world->CreateJoint(&def);
}

void FixedJoint2D::Reflect(TypeBuilder<FixedJoint2D>& t) {
    t.Property<float>("frequency", [](const FixedJoint2D& j) { return j.frequency(); },
                      [](FixedJoint2D& j, const float& v) { j.SetFrequency(v); });
    t.Property<float>("dampingRatio", [](const FixedJoint2D& j) { return j.dampingRatio(); },
                      [](FixedJoint2D& j, const float& v) { j.SetDampingRatio(v); });
}
