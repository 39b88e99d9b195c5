/*
 * Turns the first touch of a launched fist into its outcome (blast, shield bounce or caught
 * person) and sends the fist back through MissileMovement. OnEnable clears the latch and makes the
 * collider a trigger, and InitAfter later decides whether it becomes solid. The two contact
 * callbacks choose between ExplosionContact and CatchPerson, while a shield calls OnTriggerShield
 * from outside. Those three share isCollision, so the first to run shuts out the others.
 * SetDrillPunch and SetWeapon change weaponType, which later picks the collider mode, the effect
 * and the kind of return.
 */
#include "world/Punch.h"

#include "core/CameraShake.h"
#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/destructible/ExplosionStamp.h"
#include "engine/destructible/RepeatStamp.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "world/Bomb.h"
#include "world/Drill.h"
#include "world/Effect.h"
#include "world/EffectManager.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Weapon.h"

void Punch::Reflect(TypeBuilder<Punch>& t) {
    t.Field("punch", &Punch::punch);
    t.Field("catchPosition", &Punch::catchPosition);
}

namespace {
// Without a GameManager the weapon counts as a fist, which gives the shorter pass-through time and
// the punch effect.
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

Drill* Punch::CarriedDrill() const { return drill.get(); }

void Punch::EnableRepeatStamp() {
    if (RepeatStamp* s = repeatStamp.get()) s->SetEnabled(true);
}

void Punch::StampHole(Effect* effect) {
    if (!effect) return;
    if (ExplosionStamp* stamp = effect->GetComponentInChildren<ExplosionStamp>()) stamp->Stamp();
}

void Punch::OnEnable() {
    isInit = false;
    ShowPunch(true);
    if (CircleCollider2D* c = Circle()) c->SetIsTrigger(true);
    // EnableRepeatStamp does nothing until this search has filled repeatStamp, so SetDrillPunch
    // and SetWeapon have to come after the fist is enabled.
    if (!repeatStamp)
        if (RepeatStamp* s = GetComponentInChildren<RepeatStamp>(true)) {
            repeatStamp = Ref<RepeatStamp>(s);
            s->SetEnabled(false);
        }
    isCollision = false;
    StartCoroutine(InitAfter(LaunchHead() ? HeadPassThroughTime : PassThroughTime));
}

Routine Punch::InitAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    // The type is read after the wait, so a drill loaded in the meantime keeps its trigger
    // collider.
    if (CircleCollider2D* c = Circle()) c->SetIsTrigger(weaponType == ::WeaponType::Drill);
    isInit = true;
}

void Punch::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("Enemy") || go->CompareTag("StageWall")) {
        ExplosionContact();
    } else if (go->CompareTag("Bomb")) {
        // The isCollision latch guards only the fist's own blast: the bomb is still set off when
        // ExplosionContact returns early.
        ExplosionContact();
        Bomb* bomb = go->GetComponent<Bomb>();
        // The tagged collider may sit on a child of the object that holds the Bomb.
        if (!bomb) bomb = go->GetComponentInParent<Bomb>();
        if (bomb) bomb->OnExplosion();
    } else if (go->CompareTag("Ground")) {
        // Digging-effect switches never count as a contact.
        Drill* d = CarriedDrill();
        // A drill that has been switched off must not start its particles again.
        if (d && d->isActiveAndEnabled()) d->OnEffect(true);
    } else if (go->CompareTag("GroundOutline")) {
        if (Drill* d = CarriedDrill()) d->OnEffect(false);
    } else if (go->CompareTag("Player") || go->CompareTag("Person")) {
        // Right after the launch the fist can still overlap the character it came from; without
        // this check it would explode in the hand.
        if (isInit) ExplosionContact();
    }
}

void Punch::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    // A Person tag without a Person component falls through to the explosion.
    if (weaponType == ::WeaponType::Hand && other && other->CompareTag("Person"))
        if (Person* person = other->GetComponent<Person>()) {
            CatchPerson(person);
            return;
        }
    ExplosionContact();
}

// The common end of each contact that explodes. The effect is created before StampHole, which
// takes the hole from it, and the return starts before EndContact lets the stage check its fists.
void Punch::ExplosionContact() {
    if (isCollision) return;
    isCollision = true;
    // With the collider off, the fist touches nothing more on its way back.
    if (CircleCollider2D* c = Circle()) c->SetEnabled(false);
    // A drill from the item bar stays on the fist, visible, for the return; any other
    // loaded weapon goes and the fist shows again.
    const bool itemDrill = weaponType == ::WeaponType::Drill && isDrillPunch;
    if (!itemDrill) {
        DropLoadWeapon();
        ShowPunch(true);
    }
    // The glove is tested first: a glove on a launched head gives GloveExplosion, while a drill on
    // an ordinary fist gives PunchExplosion.
    EffectType type = weaponType == ::WeaponType::Glove ? EffectType::GloveExplosion
                      : LaunchHead()                    ? EffectType::HeadExplosion
                                                        : EffectType::PunchExplosion;
    Effect* effect = nullptr;
    if (EffectManager* effects = EffectManager::instance()) effect = effects->CreateEffect(transform(), type, transform()->position(), false, false);
    if (weaponType == ::WeaponType::Drill)
        if (Drill* d = CarriedDrill()) {
            d->OnEffect(false);
            if (!isDrillPunch) d->gameObject()->SetActive(false);
        }
    if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
    // No effect manager or no effect means no hole; the null is accepted and the return goes on.
    StampHole(effect);
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    EndContact();
}

// Called by Shield. It takes the same latch as a blast, so a shield touched first rules out a
// later explosion, and one touched after a blast changes nothing. Unlike ExplosionContact it
// removes an item-bar drill too and leaves the collider on.
void Punch::OnTriggerShield() {
    if (isCollision) return;
    isCollision = true;
    if (weaponType == ::WeaponType::Drill)
        if (Drill* d = CarriedDrill()) {
            d->OnEffect(false);
            d->gameObject()->SetActive(false);
        }
    DropLoadWeapon();
    if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
    ShowPunch(true);
    if (EffectManager* effects = EffectManager::instance())
        effects->CreateEffect(transform(), EffectType::ShieldExplosion, transform()->position(), false, false);
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    EndContact();
}

// Hangs the person on the fist so that both travel back together. EndContact is not called, so a
// catch causes no shake and no CheckMissile from here.
void Punch::CatchPerson(Person* person) {
    if (isCollision) return;
    isCollision = true;
    GameManager::instance()->SetPerson(person);
    person->SetHeld(true);
    person->AniCatch();
    Transform* t = person->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition(catchPosition);
    // Position and rotation are set after the parenting because they count in the fist's space.
    // Half a turn about the forward axis takes the person's up from (0, 1) to (0, -1), back
    // towards the fist from the default catchPosition above it.
    t->SetLocalRotation(Quat::AngleAxis(180, Vec::forward));
    if (MissileMovement* m = Movement()) m->StartReturn(::WeaponType::Hand);
}

void Punch::EndContact() {
    if (GameManager::IsInstance())
        if (CameraShake* shake = GameManager::instance()->GetCameraShake()) shake->Shake(false);
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

// Starts the way back without a contact: no effect, hole, vibration or shake, and the latch is
// neither read nor set.
void Punch::Return() {
    ShowPunch(true);
    if (MissileMovement* m = Movement()) m->StartReturn(weaponType);
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckMissile();
}

void Punch::DrillEffectOff() {
    if (Drill* d = CarriedDrill()) d->OnEffect(false);
}

// Meant for the time between OnEnable and the end of InitAfter's wait: the collider is already a
// trigger then, and weaponType makes InitAfter leave it so. isDrillPunch is what later tells
// ExplosionContact to keep this drill loaded.
void Punch::SetDrillPunch() {
    weaponType = ::WeaponType::Drill;
    isDrillPunch = true;
    EnableRepeatStamp();
    DropLoadWeapon();
    if (auto prefab = Resources::Load<PrefabAsset>("Prefab/Weapon/Drill"))
        if (GameObject* go = Prefab::Instantiate(prefab, transform())) {
            go->transform()->SetLocalPosition(Vector3(0));
            loadWeapon = Ref<GameObject>(go);
            drill = Ref<Drill>(go->GetComponentInChildren<Drill>(true));
        }
    ShowPunch(false);
}

void Punch::SetWeapon(Weapon* weapon) {
    if (!weapon) return;
    DropLoadWeapon();
    ::WeaponType type = weapon->weaponType;
    // Other types leave weaponType and the pickup itself as they were.
    if (type != ::WeaponType::Hand && type != ::WeaponType::Glove && type != ::WeaponType::Drill) return;
    weaponType = type;
    if (type == ::WeaponType::Drill) EnableRepeatStamp();
    if (weapon->loadWeapon)
        if (GameObject* go = Prefab::Instantiate(weapon->loadWeapon, transform())) {
            loadWeapon = Ref<GameObject>(go);
            if (type == ::WeaponType::Drill) drill = Ref<Drill>(go->GetComponentInChildren<Drill>(true));
        }
    CircleCollider2D* circle = Circle();
    // colliderScale is used as the radius itself, not as a factor: 0.8 gives a radius of 0.8, and
    // zero or less keeps the current one.
    if (type == ::WeaponType::Glove && weapon->colliderScale > 0 && circle) circle->SetRadius(weapon->colliderScale);
    ShowPunch(false);
    // A pickup can be met after InitAfter has run, so the collider mode has to be chosen again for
    // the new type.
    if (circle) circle->SetIsTrigger(type == ::WeaponType::Drill);
    weapon->gameObject()->SetActive(false);
}
