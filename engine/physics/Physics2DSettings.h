#pragma once
// Settings of the one physics world that an object (a stage, usually) brings along, in force
// while the component is enabled; the values it replaced come back when it is disabled or
// destroyed.
//
//   { "type": "Physics2DSettings", "continuousPhysics": false }
//
// continuousPhysics (default true): Box2D's continuous collision for the whole world. Off, no
// time of impact is solved: a step of a pile of many small bodies costs a fraction (the time
// of impact search was most of a step of a 4,000-crate pile), but a fast body may pass
// through something thin. Per body, Rigidbody2D's "collisionDetectionMode": "Continuous"
// makes a bullet: continuous against other moving bodies too (while the world's is on).
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class Physics2DSettings : public Behaviour {
public:
    bool continuousPhysics = true;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Physics2DSettings>& t);

private:
    bool replacedContinuous_ = true;
    bool applied_ = false;
};
