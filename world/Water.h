#pragma once
// Still water (a trigger): a character that enters it drowns. Enemies die (Enemy::Die), the
// player and persons drown with the splash at the point where a ray from the water's position
// along its forward axis meets something. Liquid particles ("Metaball_liquid") pass through.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Water : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Water>&) {}
};
