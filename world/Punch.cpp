#include "world/Punch.h"

#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "world/Bomb.h"
#include "world/EffectManager.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Weapon.h"

void Punch::Reflect(TypeBuilder<Punch>& t) { t.Field("punch", &Punch::punch); }

namespace {
bool LaunchHead() { return GameManager::IsInstance() && GameManager::instance()->LaunchHead(); }
} // namespace

CircleCollider2D* Punch::Circle() const { return GetComponent<CircleCollider2D>(); }
MissileMovement* Punch::Movement() const { return GetComponent<MissileMovement>(); }

void Punch::ShowPunch(bool show) {
    if (GameObject* p = punch.get()) p->SetActive(show);
}

void Punch::DropLoadWeapon() {
    if (GameObject* w = loadWeapon.get()) Object::Destroy(w);
    loadWeapon.reset();
}

void Punch::OnEnable() {
    isInit = false;
    ShowPunch(true);
    if (CircleCollider2D* c = Circle()) c->SetIsTrigger(true);
    isCollision = false;
    StartCoroutine(InitAfter(LaunchHead() ? HeadPassThroughTime : PassThroughTime));
}

Routine Punch::InitAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    if (CircleCollider2D* c = Circle()) c->SetIsTrigger(weaponType == ::WeaponType::Drill);
    isInit = true;
}

void Punch::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("Enemy") || go->CompareTag("StageWall")) {
        ExplosionContact();
    } else if (go->CompareTag("Bomb")) {
        ExplosionContact();
        Bomb* bomb = go->GetComponent<Bomb>();
        if (!bomb) bomb = go->GetComponentInParent<Bomb>();
        if (bomb) bomb->OnExplosion();
    } else if (go->CompareTag("Player") || go->CompareTag("Person")) {
        if (isInit) ExplosionContact();
    }
    // "Ground" and "GroundOutline" switch a drill's digging effect, which comes with the
    // breakable ground; they never count as a contact.
}

void Punch::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (weaponType == ::WeaponType::Hand && other && other->CompareTag("Person"))
        if (Person* person = other->GetComponent<Person>()) {
            CatchPerson(person);
            return;
        }
    ExplosionContact();
}

void Punch::ExplosionContact() {
    if (isCollision) return;
    isCollision = true;
    if (CircleCollider2D* c = Circle()) c->SetEnabled(false);
    DropLoadWeapon();
    ShowPunch(true);
    EffectType type = weaponType == ::WeaponType::Glove ? EffectType::GloveExplosion
                      : LaunchHead()                    ? EffectType::HeadExplosion
                                                        : EffectType::PunchExplosion;
    if (EffectManager* effects = EffectManager::instance()) effects->CreateEffect(transform(), type, transform()->position(), false, false);
    if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    EndContact();
}

void Punch::OnTriggerShield() {
    if (isCollision) return;
    isCollision = true;
    DropLoadWeapon();
    if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
    ShowPunch(true);
    if (EffectManager* effects = EffectManager::instance())
        effects->CreateEffect(transform(), EffectType::ShieldExplosion, transform()->position(), false, false);
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    EndContact();
}

void Punch::CatchPerson(Person* person) {
    if (isCollision) return;
    isCollision = true;
    GameManager::instance()->SetPerson(person);
    person->SetCatchHand(true);
    if (Collider2D* c = person->GetComponent<Collider2D>()) c->SetIsTrigger(true);
    if (Rigidbody2D* rb = person->GetComponent<Rigidbody2D>()) rb->SetIsKinematic(true);
    Transform* t = person->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition(Vector3(0.24f, 5.4f, 0));
    t->SetLocalRotation(Quat::AngleAxis(180, Vec::forward));
    if (MissileMovement* m = Movement()) m->StartReturn(::WeaponType::Hand);
}

void Punch::EndContact() {
    if (GameManager::IsInstance())
        if (CameraShake* shake = GameManager::instance()->GetCameraShake()) shake->Shake(false);
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Punch::Return() {
    ShowPunch(true);
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Punch::DrillEffectOff() {
    // The drill's digging particles belong to the breakable ground, which is not built yet.
}

void Punch::SetDrillPunch() {
    weaponType = ::WeaponType::Drill;
    isDrillPunch = true;
    DropLoadWeapon();
    if (auto prefab = Resources::Load<PrefabAsset>("Prefab/Weapon/Drill"))
        if (GameObject* go = Prefab::Instantiate(prefab, transform())) {
            go->transform()->SetLocalPosition(Vector3(0));
            loadWeapon = Ref<GameObject>(go);
        }
    ShowPunch(false);
}

void Punch::SetWeapon(Weapon* weapon) {
    if (!weapon) return;
    DropLoadWeapon();
    ::WeaponType type = weapon->weaponType;
    if (type != ::WeaponType::Hand && type != ::WeaponType::Glove && type != ::WeaponType::Drill) return;
    weaponType = type;
    if (weapon->loadWeapon)
        if (GameObject* go = Prefab::Instantiate(weapon->loadWeapon, transform())) loadWeapon = Ref<GameObject>(go);
    CircleCollider2D* circle = Circle();
    if (type == ::WeaponType::Glove && weapon->colliderScale > 0 && circle) circle->SetRadius(weapon->colliderScale);
    ShowPunch(false);
    if (circle) circle->SetIsTrigger(type == ::WeaponType::Drill);
    weapon->gameObject()->SetActive(false);
}
