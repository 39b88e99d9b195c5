/*
 * Runs a Box2D revolute joint from motor and limit settings kept in degrees. The settings live in
 * the component, so they can be changed while no joint exists; the setters also push them into a
 * live joint without remaking it. CreateJoint copies the same fields into a new joint, so its
 * conversions and clamps must match those in ApplyMotor and ApplyLimits.
 */
#include "engine/physics/HingeJoint2D.h"

#include "engine/physics/JointBuild.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/resources/TypeRegistry.h"

#include <algorithm>

using namespace physics_detail;

void JointMotor2D::Reflect(RecordBuilder<JointMotor2D>& r) {
    r.Field("motorSpeed", &JointMotor2D::motorSpeed);
    r.Field("maxMotorTorque", &JointMotor2D::maxMotorTorque);
}

void JointAngleLimits2D::Reflect(RecordBuilder<JointAngleLimits2D>& r) {
    r.Field("min", &JointAngleLimits2D::min);
    r.Field("max", &JointAngleLimits2D::max);
}

namespace {
// The cast is unchecked and holds because CreateJoint makes nothing but revolute joints. Null
// stays null, which the callers test for.
b2RevoluteJoint* Revolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }
} // namespace

void HingeJoint2D::SetUseMotor(bool on) {
    useMotor_ = on;
    ApplyMotor();
}

void HingeJoint2D::SetMotor(const JointMotor2D& m) {
    motor_ = m;
    ApplyMotor();
}

void HingeJoint2D::SetUseLimits(bool on) {
    useLimits_ = on;
    ApplyLimits();
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& l) {
    limits_ = l;
    ApplyLimits();
}

void HingeJoint2D::ApplyMotor() {
    if (b2RevoluteJoint* j = Revolute(joint())) {
        j->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
        j->SetMaxMotorTorque(std::max(0.0f, motor_.maxMotorTorque));
        j->EnableMotor(useMotor_);
        // Box2D does not solve sleeping bodies, so a hinge at rest has to be awake to follow its
        // motor.
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

void HingeJoint2D::ApplyLimits() {
    if (b2RevoluteJoint* j = Revolute(joint())) {
        // The two limits may come in either order, while Box2D asserts lower <= upper: 90 and -45
        // become -0.785 and 1.571 radians.
        float lo = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
        float hi = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
        j->SetLimits(lo, hi);
        j->EnableLimit(useLimits_);
        j->GetBodyB()->SetAwake(true);
    }
}

float HingeJoint2D::jointAngle() const { return joint() ? Revolute(joint())->GetJointAngle() * Mathf::Rad2Deg : 0.0f; }

float HingeJoint2D::jointSpeed() const { return joint() ? Revolute(joint())->GetJointSpeed() * Mathf::Rad2Deg : 0.0f; }

float HingeJoint2D::GetMotorTorque(float timeStep) const {
    // Box2D stores an impulse and multiplies it by the inverse step: a step of 0.02 gives a factor
    // of 50.
    return joint() && timeStep > 0 ? Revolute(joint())->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

b2Joint* HingeJoint2D::CreateJoint(const JointBuild& build) {
    b2RevoluteJointDef def;
    def.bodyA = build.bodyA;
    def.bodyB = build.bodyB;
    def.localAnchorA = build.bodyA->GetLocalPoint(ToB2(build.anchorA));
    def.localAnchorB = build.bodyB->GetLocalPoint(ToB2(build.anchorB));
    // Angle zero is where the bodies stand now, so after a remake the limits and jointAngle()
    // count from the new pose.
    def.referenceAngle = build.bodyB->GetAngle() - build.bodyA->GetAngle();
    def.collideConnected = build.collideConnected;
    def.enableLimit = useLimits_;
    def.lowerAngle = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.upperAngle = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motor_.motorSpeed * Mathf::Deg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
    return build.world->CreateJoint(&def);
}

void HingeJoint2D::Reflect(TypeBuilder<HingeJoint2D>& t) {
    using H = HingeJoint2D;
    t.Property<bool>("useMotor", [](const H& h) { return h.useMotor(); }, [](H& h, const bool& v) { h.SetUseMotor(v); });
    t.Property<JointMotor2D>("motor", [](const H& h) { return h.motor(); }, [](H& h, const JointMotor2D& v) { h.SetMotor(v); });
    t.Property<bool>("useLimits", [](const H& h) { return h.useLimits(); }, [](H& h, const bool& v) { h.SetUseLimits(v); });
    t.Property<JointAngleLimits2D>("limits", [](const H& h) { return h.limits(); },
                                   [](H& h, const JointAngleLimits2D& v) { h.SetLimits(v); });
}
