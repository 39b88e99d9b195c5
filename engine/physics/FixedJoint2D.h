#pragma once
// Welds this body to the connected body (or the world) at `anchor`, keeping the angle
// between them. frequency 0 is rigid; above 0 the weld springs back at that frequency (Hz)
// with dampingRatio (0..1).
#include "engine/physics/Joint2D.h"

class FixedJoint2D : public Joint2D {
public:
    float frequency() const { return frequency_; }
    void SetFrequency(float hz);
    float dampingRatio() const { return dampingRatio_; }
    void SetDampingRatio(float r);

    static void Reflect(TypeBuilder<FixedJoint2D>& t);

protected:
    b2Joint* CreateJoint(const JointBuild& build) override;

private:
    float frequency_ = 0.0f;
    float dampingRatio_ = 0.0f;
};
