#pragma once
// On an enemy's shield collider (a trigger): a fist that touches it bounces off
// (Punch::OnTriggerShield) instead of reaching the enemy.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Shield : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override;
    static void Reflect(TypeBuilder<Shield>&) {}
};
