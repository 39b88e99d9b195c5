#pragma once
// A hinge: this body turns about `anchor` relative to the connected body (or the world).
//
// Signs: angles and speeds are in degrees and counter-clockwise positive, measured as this
// body's turn relative to the connected one. A motor with a positive motorSpeed turns this
// body counter-clockwise (relative to the connected body); a negative one clockwise.
// Limits are relative to the angle between the bodies when the joint was made.
// useMotor, motor, useLimits and limits take effect at once.
#include "engine/physics/Joint2D.h"

template <typename S> class RecordBuilder;

struct JointMotor2D {
    float motorSpeed = 0.0f;        // degrees per second
    float maxMotorTorque = 10000.0f; // newton metres
    static void Reflect(RecordBuilder<JointMotor2D>& r);
};

struct JointAngleLimits2D {
    float min = 0.0f; // degrees
    float max = 359.0f;
    static void Reflect(RecordBuilder<JointAngleLimits2D>& r);
};

class HingeJoint2D : public Joint2D {
public:
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool on);
    const JointMotor2D& motor() const { return motor_; }
    void SetMotor(const JointMotor2D& m);
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool on);
    const JointAngleLimits2D& limits() const { return limits_; }
    void SetLimits(const JointAngleLimits2D& l);

    // Current angle and speed of this body relative to the connected one (0 without a joint).
    float jointAngle() const;
    float jointSpeed() const;
    float GetMotorTorque(float timeStep) const;

    static void Reflect(TypeBuilder<HingeJoint2D>& t);

protected:
    b2Joint* CreateJoint(const JointBuild& build) override;

private:
    void ApplyMotor();
    void ApplyLimits();

    bool useMotor_ = false;
    JointMotor2D motor_;
    bool useLimits_ = false;
    JointAngleLimits2D limits_;
};
