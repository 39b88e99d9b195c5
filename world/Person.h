#pragma once
// A person in danger (tagged "Person") whom the player must bring home without hurting. In
// rescue stages the fist picks up a hand in flight, catches the person (Punch), carries it
// back along the arm and sets it down beside the player (MissileMovement's arrival), which
// marks it rescued and asks the stage for the rescue clear. A princess is a person with her
// own animations and faces.
//
// Lifecycle: start-up -> 1 s waiting (contacts ignored) -> in danger ("Help"/"Help2", the
// help label over it) -> caught (hanging from the hand: immune to hits and liquid, but a
// princess still burns) -> rescued (standing beside the player); or -> dead (ragdoll), which
// fails the stage at once (Stage::StageFail(true)).
//
// Deaths, by what it collides with: a rocket body ("Missile") and another person are
// harmless; a blast
// ("Explosion", which also throws the ragdoll) and a kill zone ("Kill") kill; anything else
// kills when the person's own speed, or else the impact speed, is above dieCheckVelocity.
// Liquid ("Metaball_liquid") and live fire ("Fire") drown or burn it (Die).
//
// Carried by the hand, its collider is a trigger and its body is moved by its parent (the
// fist): a dynamic body without gravity whose velocity stays zero, rather than a kinematic
// one, because the physics reports nothing between a kinematic body and a static trigger, and
// a carried princess must still meet a fire.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class Animator;
class Material;
class Rigidbody2D;
class SkinnedMeshRenderer;
class Texture;
class Transform;

class Person : public Behaviour {
public:
    static constexpr float InitDelay = 1.0f;

    // Set in the person file.
    Ref<GameObject> charObj;        // root of the ragdoll parts
    Ref<GameObject> tr_effectBlood; // the drowning splash is attached here
    float dieCheckVelocity = 0.1f;  // metres per second
    Ref<GameObject> helpText;       // the "help" label over the person
    bool isPrincess = false;

    // Run time.
    Ref<SkinnedMeshRenderer> skinnedMesh;
    Ref<Animator> animator;
    std::shared_ptr<Texture> baseFacial;
    bool isDie = false;
    bool isRescue = false;
    bool init = false;
    std::vector<Ref<Rigidbody2D>> rigs;
    bool isCatchHand = false;

    bool IsCatchHand() const { return isCatchHand; }
    void SetCatchHand(bool on) { isCatchHand = on; }

    // The hand caught it: the help label goes.
    void AniCatch();
    // Set down beside the player: "Idle".
    void AniCatchEnd();
    // The stage is cleared: "Hug" (princess) or "Clear", and the smiling face.
    void AniClear();
    // Drowning or burning (no push); nothing while hanging from the hand or when dead.
    void Die(Vector3 pos);
    void SetFacial(FacialType facialType);
    // Hanging from the hand (true: a trigger moved by its parent) or standing on its own
    // again (false: solid, falling).
    void SetHeld(bool held);

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Person>& t);

private:
    Routine InitAfter();
    std::shared_ptr<Material> FaceMaterial() const;
    void Play(const char* state);
    void HelpOff();
    // The common part of every death: flags, label, face, sound, own body off, ragdoll on.
    void BecomeRagdoll();
    void Fail();
    float gravityScale_ = 1.0f; // the body's own, kept while it is held
};
