#pragma once
// A bomb in a stage (tagged "Bomb"). Armed 1 s after its first frame; from then on it blows
// up when struck by a rocket or a blast (a chain reaction through "Explosion" colliders),
// or when it moves, or is hit, faster than 1 m/s. A punch sets it off at any time
// (OnExplosion). The blast is an instance of `explosion` at the bomb, turned by a random
// angle; the bomb itself is destroyed.
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

#include <memory>

class Bomb : public Behaviour {
public:
    static constexpr float ArmDelay = 1.0f;
    static constexpr float TriggerSpeed = 1.0f;

    bool init = false;
    bool isExplosion = false;
    std::shared_ptr<PrefabAsset> explosion;

    // Blows the bomb up (once), armed or not.
    void OnExplosion();

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Bomb>& t);

private:
    Routine Arm();
};
