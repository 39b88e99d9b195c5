#pragma once
// The rocket variant of the launched weapon (tagged "Missile", next to a MissileMovement):
// it steers like the fist, passes through everything for its first 0.2 s (so that it
// leaves the launcher), explodes on its first solid contact (its blast stamps a hole into the
// breakable ground) and is pulled back like the fist. A rocket whose scripted path ends
// without a hit leaves what its DestructibleSpawner makes and removes itself (MoveComplete).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Missile : public Behaviour {
public:
    static constexpr float PassThroughTime = 0.2f;

    Ref<GameObject> group; // destroyed with the missile
    bool isCollision = false;

    void MoveComplete();

    void OnEnable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Missile>& t);

private:
    Routine SolidAfter();
    void DropGroup();
};
