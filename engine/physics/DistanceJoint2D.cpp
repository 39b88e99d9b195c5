/*
 * Builds a Box2D distance joint from the stored settings. The setters only store their value and
 * call Recreate, because the limits are passed on in CreateJoint alone.
 */
#include "engine/physics/DistanceJoint2D.h"

#include "engine/physics/JointBuild.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/resources/TypeRegistry.h"

using namespace physics_detail;

void DistanceJoint2D::SetDistance(float d) {
    distance_ = d;
    Recreate();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool on) {
    autoConfigureDistance_ = on;
    Recreate();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool on) {
    maxDistanceOnly_ = on;
    Recreate();
}

b2Joint* DistanceJoint2D::CreateJoint(const JointBuild& build) {
    b2DistanceJointDef def;
    def.bodyA = build.bodyA;
    def.bodyB = build.bodyB;
    // The anchors in `build` are world positions; Box2D wants each in its own body's frame.
    def.localAnchorA = build.bodyA->GetLocalPoint(ToB2(build.anchorA));
    def.localAnchorB = build.bodyB->GetLocalPoint(ToB2(build.anchorB));
    def.collideConnected = build.collideConnected;
    // The measured length overwrites distance_, so distance() reports it afterwards. A value given
    // to SetDistance counts only with auto-configure off.
    if (autoConfigureDistance_) distance_ = glm::length(build.anchorB - build.anchorA);
    def.length = distance_;
    def.maxLength = distance_;
    // Equal limits make a rigid rod: a distance of 3 allows 3 to 3, the rope 0 to 3.
    def.minLength = maxDistanceOnly_ ? 0.0f : distance_;
    return build.world->CreateJoint(&def);
}

void DistanceJoint2D::Reflect(TypeBuilder<DistanceJoint2D>& t) {
    using D = DistanceJoint2D;
    t.Property<float>("distance", [](const D& j) { return j.distance(); }, [](D& j, const float& v) { j.SetDistance(v); });
    t.Property<bool>("autoConfigureDistance", [](const D& j) { return j.autoConfigureDistance(); },
                     [](D& j, const bool& v) { j.SetAutoConfigureDistance(v); });
    t.Property<bool>("maxDistanceOnly", [](const D& j) { return j.maxDistanceOnly(); },
                     [](D& j, const bool& v) { j.SetMaxDistanceOnly(v); });
}
