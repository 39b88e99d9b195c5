#pragma once
// The character that stands in every stage and launches the fist (or, when the game is set
// to, its own head). It aims the arm, creates the launched weapon at the wrist, shows the
// fist or the drill in its hand while nothing flies, changes its face, dies into a ragdoll,
// and plays the clear and fail animations. One per loaded stage (GameManager::GetPlayer).
//
// Lifecycle: inactive -> active, not ready (0.3 s: contacts ignored) -> ready -> launching
// (one weapon in flight, `launchPos` hidden) -> ready again (SetIdle after the return) ...
// -> dead (ragdoll) or the stage's result. A character knocked into motion (speed above 1)
// loses its fist at once (isDrop, set once per stage).
//
// Ownership: the weapon in flight is a root object of its own; the character destroys it
// when it dies, falls or is destroyed itself.
#include "core/GameEnums.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class Animator;
class Material;
class MeshRendererBase;
class MissileMovement;
class Rigidbody2D;
class Texture;

class Player : public Behaviour {
public:
    static constexpr float InitDelay = 0.3f;    // seconds before contacts count
    static constexpr float LethalSpeed = 1.0f;  // own speed or impact speed above this kills
    static constexpr float LaunchDepth = -0.25f; // the arm line lies this far in front of the wrist

    // Set in the character file.
    Ref<GameObject> rotateArm;  // turned to the aiming angle at a launch
    Ref<GameObject> rotateHead; // a launched head starts here
    Ref<GameObject> launchPos;  // the fist on the arm; hidden while a fist flies
    Ref<GameObject> body;       // the drowning splash is attached here
    Ref<GameObject> leftWrist;  // launch point of the fist and first point of the arm line
    std::shared_ptr<PrefabAsset> launchHead;
    Ref<GameObject> charObj;    // root of the ragdoll parts
    Ref<GameObject> headObj;    // carries the head's mesh renderer (its face material)
    bool ch3D = true;           // aim in world space (true) or as the arm's local rotation
    bool rotateX = false, rotateY = false, rotateZ = false; // the aiming axis; X wins, then Y

    // Run time.
    Ref<MeshRendererBase> headMesh;
    std::shared_ptr<Texture> baseFacial;
    Ref<Animator> animator;
    bool init = false;
    bool isDie = false;
    bool isDrop = false;
    Ref<MissileMovement> missileMove;
    float armRotX = 0, armRotY = 0, armRotZ = 0;
    Ref<Rigidbody2D> rig;
    std::vector<Ref<Rigidbody2D>> rigs;
    Ref<GameObject> trPunch;
    Ref<GameObject> punch;
    bool isDrillPunch = false;

    // The weapon in flight, or none.
    MissileMovement* MissileMove() const;
    bool IsDrillPunch() const { return isDrillPunch; }

    // Launches at `z` degrees (counter-clockwise from straight up). False, and nothing
    // happens, when the stage has a result or is checking it, or a weapon is in flight.
    bool LaunchJoystick(float z);
    // The equipped fist in the hand; a fist in flight takes its look too.
    void SetPunch();
    // A character put in the place of another while that one's fist flies: the flight goes
    // on as this character's (arm turned as the other's was, its arm line this one's).
    void TakeOverFlight(MissileMovement* flight, Quaternion armRotation);
    // The weapon in flight, which this character will no longer destroy (or null).
    MissileMovement* ReleaseFlight();
    // The drill in the hand; the next launch is a drill (once; a second call does nothing).
    void SetDrill();
    // The arm back at rest and the fist on it again (after a return).
    void SetIdle();
    // Face: None (the neutral face), Smile, Angry, Die or Launch; other types change nothing.
    void SetFacial(FacialType facialType);
    // Drowning.
    void Die(Vector3 pos);
    void AniClear();
    void AniFail();
    // Shows the fist on the arm and destroys the weapon in flight.
    void ResetPunch();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Player>& t);

private:
    Routine InitAfter();
    Quaternion Aim(float z) const;
    std::shared_ptr<Material> FaceMaterial() const;
    GameObject* FindMount() const;
    // Replaces the object in the hand by an instance of "Prefab/Punch/<name>" on the mount;
    // false when there is no mount.
    bool Mount(const std::string& name);
    // An ordinary fist in flight shows the picture of the fist in the hand.
    void DressFlyingFist();
    // The common part of every death: flags, sound, face, own body off, ragdoll on.
    void BecomeRagdoll();
    void DestroyWeapon();
    void PlayResult(const char* state);
};
