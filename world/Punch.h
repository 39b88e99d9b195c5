#pragma once
// What the launched fist does when it touches something. It sits on every launched weapon
// that is a fist (tag "Punch", next to its MissileMovement, Rigidbody2D and CircleCollider2D).
//
// Timeline of one flight: for the first 0.12 s (0.2 s for a head) the fist is a trigger, so
// it leaves the character and passes through solid things; then it turns solid (a drill
// stays a trigger: it goes through ground). Its first contact decides everything, later
// ones are ignored: it explodes (an effect whose collider tagged "Explosion" does the
// harm), bounces off a shield, or, as a hand, catches a person; then it is pulled back
// (MissileMovement::StartReturn) and the stage starts counting the fists.
//
// Trigger contacts by the other collider's tag: "Enemy", "StageWall" and "Bomb" explode
// (a bomb also blows up), "Player" and "Person" only once the fist is solid; a drill's
// digging particles burst on "Ground" and stop on "GroundOutline"; others nothing. Solid
// contacts explode, except a hand meeting a person. Every explosion stamps its hole into the
// breakable ground (the blast effect carries an ExplosionStamp).
//
// A drill (from the item bar at launch, SetDrillPunch, or from a pickup in flight) stays a
// trigger for the whole flight and enables the fist's repeat stamp, which digs the tunnel
// along the flight.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class CircleCollider2D;
class Drill;
class Effect;
class MissileMovement;
class Person;
class RepeatStamp;
class Weapon;

class Punch : public Behaviour {
public:
    static constexpr float PassThroughTime = 0.12f;
    static constexpr float HeadPassThroughTime = 0.2f;

    // Set in the weapon file.
    Ref<GameObject> punch; // the fist's picture: hidden while a weapon is loaded
    // Where a caught person hangs, in the fist's space (the person's up turned to the fist).
    Vector3 catchPosition{0.24f, 5.4f, 0};

    // Run time.
    Ref<RepeatStamp> repeatStamp; // found at start-up and disabled; enabled for a drill
    Ref<Drill> drill;             // the drill carried, or none
    bool isCollision = false;
    ::WeaponType weaponType = ::WeaponType::Punch;
    Ref<GameObject> loadWeapon;
    bool isInit = false;
    bool isDrillPunch = false;

    ::WeaponType WeaponType() const { return weaponType; }
    bool IsDrillPunch() const { return isDrillPunch; }

    // A fresh fist launched as a drill from the item bar.
    void SetDrillPunch();
    // Loads a pickup's weapon (glove, hand, drill) into the fist.
    void SetWeapon(Weapon* weapon);
    // The fist touched a shield: it bounces back without a hole.
    void OnTriggerShield();
    // A drill fist left diggable ground (its digging effect stops).
    void DrillEffectOff();
    // The character started to fall: the fist comes back at once.
    void Return();

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

    static void Reflect(TypeBuilder<Punch>& t);

private:
    Routine InitAfter(float seconds);
    void ExplosionContact();
    void CatchPerson(Person* person);
    // The blast's hole in the breakable ground.
    static void StampHole(Effect* effect);
    void EnableRepeatStamp();
    Drill* CarriedDrill() const;
    // The shake and the stage's fist count that end every contact.
    void EndContact();
    void DropLoadWeapon();
    void ShowPunch(bool show);
    CircleCollider2D* Circle() const;
    MissileMovement* Movement() const;
};
