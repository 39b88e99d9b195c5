#pragma once
// A weapon pickup placed in a stage: a fist (tag "Punch") flying through its trigger takes
// the pickup's weapon (Punch::SetWeapon): a glove (a bigger fist when `colliderScale` is
// above 0), a hand, or a drill. The stage lists its pickups and shows the hands again after
// each return (Stage::SetWeapon).
#include "core/GameEnums.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

#include <memory>

class Weapon : public Behaviour {
public:
    WeaponType weaponType = WeaponType::None;
    std::shared_ptr<PrefabAsset> loadWeapon; // attached to the fist
    float colliderScale = 0.0f;              // glove: the fist's new collider radius

    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Weapon>& t);
};
