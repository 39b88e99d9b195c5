#pragma once
// A loose structure piece. A blast ("Explosion") pushes it away from the contact point with
// the blast's structure force (Explosion::AddForceStruct; 500, radius 10, uplift 0.5 without
// an Explosion). A motor structure (isCollisionPunch) is not pushed by blasts but reacts to
// the fist itself: when its Switch is of type HingeUseMotor, a punch left of the piece's own
// position reverses the hinge motor's direction (one on the right keeps it) and then fires
// the switch (Switch::SwitchOn, which starts the motor the first time). Such a switch should
// have isUseSwitchOn set, so that its own contact rules do not fire it first.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Struct : public Behaviour {
public:
    bool isCollisionPunch = false;

    void OnCollisionEnter2D(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Struct>& t) { t.Field("isCollisionPunch", &Struct::isCollisionPunch); }
};
