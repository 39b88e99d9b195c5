/*
 * Takes a rocket from being enabled to one of two ends, a solid hit or a finished path. A hit sets
 * isCollision, sets off the blast and leaves the trip home to MissileMovement. A finished path
 * destroys the object here, unless a hit came first.
 */
#include "world/Missile.h"

#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/destructible/DestructibleSpawner.h"
#include "engine/destructible/ExplosionStamp.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "world/Effect.h"
#include "world/EffectManager.h"
#include "world/MissileMovement.h"

void Missile::Reflect(TypeBuilder<Missile>& t) {
    t.Field("group", &Missile::group);
    t.Method("MoveComplete", &Missile::MoveComplete);
}

void Missile::OnEnable() {
    isCollision = false;
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetIsTrigger(true);
    StartCoroutine(SolidAfter());
}

Routine Missile::SolidAfter() {
    co_await WaitForSeconds(PassThroughTime);
    if (Collider2D* c = GetComponent<Collider2D>()) c->SetIsTrigger(false);
}

void Missile::DropGroup() {
    if (GameObject* g = group.get()) Object::Destroy(g);
    // Clearing the reference makes a second call do nothing, so the hit handler can call this
    // twice.
    group.reset();
}

void Missile::OnCollisionEnter2D(const Collision2D&) {
    // One hit is enough: a later contact would add another blast and another stage check.
    if (isCollision) return;
    isCollision = true;
    Effect* effect = nullptr;
    // Without an EffectManager there is no effect and so no stamp, but the return below still
    // runs.
    if (EffectManager* effects = EffectManager::instance())
        effect = effects->CreateEffect(transform(), EffectType::MissileExplosion, transform()->position(), false, false);
    // The blast's hole in the breakable ground.
    if (ExplosionStamp* stamp = effect ? effect->GetComponentInChildren<ExplosionStamp>() : nullptr) stamp->Stamp();
    DropGroup();
    MissileMovement* m = GetComponent<MissileMovement>();
    // StartReturn ignores the weapon type it is given; it also switches the colliders off.
    if (m) m->StartReturn(WeaponType::None);
    if (GameManager::IsInstance())
        if (CameraShake* shake = GameManager::instance()->GetCameraShake()) shake->Shake(false);
    DropGroup();
    // A rocket the stage fired is none of the player's launches.
    if (m && m->fromStage) return;
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Missile::MoveComplete() {
    if (isCollision) return;
    Log::Info("Missile MoveComplete !!! ");
    // The rocket leaves its configured piece behind.
    if (DestructibleSpawner* spawner = GetComponentInChildren<DestructibleSpawner>(true)) spawner->Spawn();
    DropGroup();
    Object::Destroy(gameObject());
}
