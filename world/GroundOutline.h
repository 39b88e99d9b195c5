#pragma once
// On the rim of diggable ground: a drill fist leaving the ground through it turns its
// digging particles off.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class GroundOutline : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeBuilder<GroundOutline>&) {}
};
