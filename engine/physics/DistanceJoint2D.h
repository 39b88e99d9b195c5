#pragma once
// Keeps `anchor` of this body at `distance` from the connected anchor. With
// autoConfigureDistance (the default) the distance is the one when the joint is made;
// maxDistanceOnly turns it into a rope (closer is allowed).
#include "engine/physics/Joint2D.h"

class DistanceJoint2D : public Joint2D {
public:
    float distance() const { return distance_; }
    void SetDistance(float d);
    bool autoConfigureDistance() const { return autoConfigureDistance_; }
    void SetAutoConfigureDistance(bool on);
    bool maxDistanceOnly() const { return maxDistanceOnly_; }
    void SetMaxDistanceOnly(bool on);

    static void Reflect(TypeBuilder<DistanceJoint2D>& t);

protected:
    b2Joint* CreateJoint(const JointBuild& build) override;

private:
    float distance_ = 1.0f;
    bool autoConfigureDistance_ = true;
    bool maxDistanceOnly_ = false;
};
