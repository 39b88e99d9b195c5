/*
 * Runs the character who launches the weapon: mounting the hand, aiming and launching, restoring
 * the arm, changing faces and dying. LaunchJoystick stores the new weapon in missileMove, and
 * while that weapon lives no other launch is accepted. DestroyWeapon ends the flight, while
 * ReleaseFlight and TakeOverFlight pass it from one character to another. Deaths by collision and
 * by liquid both go through BecomeRagdoll, destroy the weapon and fail the stage. OnEnable has to
 * come first, as it fills the references used by the rest.
 */
#include "world/Player.h"

#include "core/GameManager.h"
#include "core/ResourceManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "world/EffectManager.h"
#include "world/MissileMovement.h"
#include "world/PhysicsExt.h"
#include "world/Punch.h"
#include "world/Ragdoll.h"
#include "world/SoundManager.h"

void Player::Reflect(TypeBuilder<Player>& t) {
    t.Field("rotateArm", &Player::rotateArm);
    t.Field("rotateHead", &Player::rotateHead);
    t.Field("launchPos", &Player::launchPos);
    t.Field("body", &Player::body);
    t.Field("leftWrist", &Player::leftWrist);
    t.Field("launchHead", &Player::launchHead);
    t.Field("charObj", &Player::charObj);
    t.Field("headObj", &Player::headObj);
    t.Field("ch3D", &Player::ch3D);
    t.Field("rotateX", &Player::rotateX);
    t.Field("rotateY", &Player::rotateY);
    t.Field("rotateZ", &Player::rotateZ);
}

namespace {
bool LaunchHead() { return GameManager::IsInstance() && GameManager::instance()->LaunchHead(); }

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

// The fist (or head) punch explosions throw their victims along: the steering of the
// player's weapon in flight.
Vector3 PlayerPunchDirection() {
    if (!GameManager::IsInstance()) return Vector3(0);
    Player* player = GameManager::instance()->GetPlayer();
    // Reads the field rather than MissileMove(), so a weapon already marked for destruction still
    // gives its direction to a hit in the same frame.
    MissileMovement* m = player ? player->missileMove.get() : nullptr;
    return m ? m->Dir() : Vector3(0);
}
} // namespace

// The hook is static and shared by all characters. It asks GameManager for the player at each
// call, so it follows a change of character.
void Player::Awake() { PhysicsExt::punchDirection = &PlayerPunchDirection; }

void Player::OnEnable() {
    rig = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>());
    headMesh.reset();
    if (GameObject* head = headObj.get()) headMesh = Ref<MeshRendererBase>(head->GetComponent<MeshRendererBase>());
    // Kept before any SetFacial call swaps the texture; FacialType::None puts it back.
    if (auto face = FaceMaterial()) baseFacial = face->mainTexture;
    animator = Ref<Animator>(GetComponent<Animator>());
    // Stays off until PlayResult, leaving the arm's rotation to LaunchJoystick and SetIdle.
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (GameObject* arm = rotateArm.get()) {
        // The resting pose in world angles. SetIdle uses only the angle of the axis this character
        // turns about.
        Vector3 e = arm->transform()->eulerAngles();
        armRotX = e.x;
        armRotY = e.y;
        armRotZ = e.z;
    }
    rigs = Ragdoll::Bodies(charObj.get());
    Ragdoll::Freeze(rigs);
    isDrillPunch = false;
    StartCoroutine(InitAfter());
}

// Until init is set, LateUpdate ignores falling speed and OnCollisionEnter2D ignores hits; liquid
// is not held back.
Routine Player::InitAfter() {
    co_await WaitForSeconds(InitDelay);
    init = true;
}

// The weapon is instantiated without a parent, so it would outlive the character if it were not
// destroyed here.
void Player::OnDestroy() { DestroyWeapon(); }

// An object marked for destruction can still be reached through its Ref. Treating it as gone
// allows a new launch without waiting for its removal.
MissileMovement* Player::MissileMove() const {
    MissileMovement* m = missileMove.get();
    return m && !m->gameObject()->IsPendingDestroy() ? m : nullptr;
}

std::shared_ptr<Material> Player::FaceMaterial() const {
    MeshRendererBase* mesh = headMesh.get();
    if (!mesh) return nullptr;
    const auto& materials = mesh->materials();
    if (materials.empty()) return nullptr;
    return materials.size() >= 2 ? materials[1] : materials[0];
}

// ---- the hand ------------------------------------------------------------------------------

GameObject* Player::FindMount() const {
    // This character's own mount first (a scene may hold more than one character).
    for (Transform* t : GetComponentsInChildren<Transform>(true))
        if (t->gameObject()->CompareTag("TrPunch")) return t->gameObject();
    // Reached when this character has no mount of its own. A null result makes Mount return false.
    return GameObject::FindWithTag("TrPunch");
}

// The result tells whether a mount was found, not whether the hand was loaded: with a missing
// prefab it is true and punch stays empty. The old hand goes in either case.
bool Player::Mount(const std::string& name) {
    if (GameObject* old = punch.get()) Object::Destroy(old);
    punch.reset();
    GameObject* mount = FindMount();
    trPunch = Ref<GameObject>(mount);
    if (!mount) return false;
    auto prefab = Resources::Load<PrefabAsset>("Prefab/Punch/" + name);
    if (GameObject* go = prefab ? Prefab::Instantiate(prefab, mount->transform()) : nullptr) {
        // The hand takes the mount's exact pose, whatever offset, turn or scale the prefab's root
        // was saved with.
        go->transform()->SetLocalPosition(Vector3(0));
        go->transform()->SetLocalRotation(Quat::Identity());
        go->transform()->SetLocalScale(Vector3(1));
        punch = Ref<GameObject>(go);
    }
    return true;
}

// punchName picks the hand worn on the mount, while LaunchJoystick uses name for the weapon that
// flies. Both fall back to Punch_01 when the table has no entry for the equipped id.
void Player::SetPunch() {
    std::string name = "Punch_01";
    if (const TablePunchInfo* info = TableManager::instance()->GetPunchInfo(UserDataManager::instance()->EquipPunchId()))
        name = info->punchName;
    Mount(name);
    DressFlyingFist();
}

// Lets a fist already in flight take the look of a newly equipped one. It copies the sprite from
// the mounted hand, so it has to run after Mount.
void Player::DressFlyingFist() {
    MissileMovement* m = MissileMove();
    Punch* flying = m ? m->GetComponent<Punch>() : nullptr;
    if (!flying || flying->IsDrillPunch() || flying->WeaponType() != WeaponType::Punch || LaunchHead()) return;
    GameObject* hand = punch.get();
    GameObject* look = flying->punch.get();
    SpriteRenderer* from = hand ? hand->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    SpriteRenderer* to = look ? look->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    if (from && to && from->sprite) to->sprite = from->sprite;
}

// The receiving half of a change of character in mid-flight. The hand is hidden as after a launch,
// and armRotation is a world rotation.
void Player::TakeOverFlight(MissileMovement* flight, Quaternion armRotation) {
    if (!flight) return;
    missileMove = Ref<MissileMovement>(flight);
    Show(launchPos, false);
    if (GameObject* arm = rotateArm.get()) arm->transform()->SetRotation(armRotation);
    // The arm line is this character's arm from now on.
    flight->SetMaterial();
}

// Clears the reference without destroying the weapon. Otherwise this character's OnDestroy would
// take the flight down with it.
MissileMovement* Player::ReleaseFlight() {
    MissileMovement* m = MissileMove();
    missileMove.reset();
    return m;
}

// The drill serves one launch: LaunchJoystick clears the flag, and until then further calls change
// nothing.
void Player::SetDrill() {
    if (isDrillPunch) return;
    if (Mount("Drill_01")) isDrillPunch = true;
}

// ---- launch and return -----------------------------------------------------------------------

Quaternion Player::Aim(float z) const {
    // The first flag set wins, in the order X, Y, Z; with none set the launch angle has no effect.
    if (rotateX) return Quat::AngleAxis(z, Vec::right);
    if (rotateY) return Quat::AngleAxis(z, Vec::up);
    if (rotateZ) return Quat::AngleAxis(z, Vec::forward);
    return Quat::Identity();
}

// True only when a weapon is in flight at the end. Refused once the stage has a result or is
// checking for one, and while another weapon is out, since missileMove holds just one.
bool Player::LaunchJoystick(float z) {
    StageManager* stages = StageManager::instance();
    Stage* stage = stages->CurrentStage();
    if (stages->StageResult() || MissileMove() || (stage && stage->IsCheckResult())) return false;

    const bool head = LaunchHead();
    GameObject* origin = head ? rotateHead.get() : leftWrist.get();
    std::shared_ptr<PrefabAsset> prefab = launchHead;
    std::string what = "the launchable head";
    if (!head) {
        std::string name = "Punch_01";
        if (const TablePunchInfo* info = TableManager::instance()->GetPunchInfo(UserDataManager::instance()->EquipPunchId()))
            name = info->name;
        what = "Prefab/Weapon/" + name;
        prefab = Resources::Load<PrefabAsset>(what);
    }
    // Tested before the face, arm or hand is touched, so a launch refused here leaves the
    // character as it was.
    if (!origin || !prefab) {
        Log::Errorf("Player '{}': cannot launch: {} is missing", gameObject()->name, origin ? what : "the launch point");
        return false;
    }

    SetFacial(FacialType::Launch);
    const Quaternion q = Aim(z);
    if (!head) {
        Show(launchPos, false);
        if (GameObject* arm = rotateArm.get()) {
            if (ch3D) arm->transform()->SetRotation(q);
            else arm->transform()->SetLocalRotation(q);
        }
    } else {
        Show(headObj, false);
    }
    // The wrist is read after the arm has turned: the fist leaves from the aimed hand.
    const Vector3 from = origin->transform()->position();
    GameObject* go = Prefab::Instantiate(prefab, from, q);
    MissileMovement* m = go ? go->GetComponent<MissileMovement>() : nullptr;
    // The hand or head is already hidden at this point, so the failed launch has to show it again
    // besides removing the useless object.
    if (!m) {
        Log::Errorf("Player '{}': {} has no MissileMovement; nothing launched", gameObject()->name, what);
        if (go) Object::Destroy(go);
        Show(head ? headObj : launchPos, true);
        return false;
    }
    missileMove = Ref<MissileMovement>(m);
    m->SetMaterial();
    if (head) {
        // With a single material FaceMaterial returns the head's only one, which is no separate
        // face, so nothing is passed on. SetFacial has run already, so the flying head wears the
        // launch face.
        if (auto face = FaceMaterial(); face && headMesh && headMesh->materials().size() >= 2) m->SetFacial(face->mainTexture);
    } else if (isDrillPunch) {
        if (Punch* p = go->GetComponent<Punch>()) p->SetDrillPunch();
    }
    isDrillPunch = false;
    // The depth must be set before the first point is added, because AddLinePoint writes posZ into
    // it. That point is the launch point from which the arm line starts.
    m->SetPosZ(from.z + LaunchDepth);
    m->AddLinePoint(from);
    return true;
}

// Undoes what a launch changed on the character: the arm's angle, the hidden hand and, for a head
// launch, the hidden head. The weapon is left alone.
void Player::SetIdle() {
    Quaternion r = Quat::Identity();
    if (rotateX) r = Quat::AngleAxis(armRotX, Vec::right);
    else if (rotateY) r = Quat::AngleAxis(armRotY, Vec::up);
    else if (rotateZ) r = Quat::AngleAxis(armRotZ, Vec::forward);
    if (GameObject* arm = rotateArm.get()) arm->transform()->SetRotation(r);
    Show(launchPos, true);
    if (LaunchHead()) Show(headObj, true);
}

// Shows the hand and ends the flight but does not turn the arm back; that is SetIdle's part.
void Player::ResetPunch() {
    Show(launchPos, true);
    DestroyWeapon();
}

void Player::DestroyWeapon() {
    if (MissileMovement* m = missileMove.get()) Object::Destroy(m->gameObject());
    missileMove.reset();
}

// ---- face and animations ----------------------------------------------------------------------

void Player::SetFacial(FacialType facialType) {
    auto face = FaceMaterial();
    if (!face) return;
    std::shared_ptr<Texture> texture;
    ResourceManager* res = ResourceManager::instance();
    // The getters are given true here, where Person::SetFacial gives false.
    switch (facialType) {
    case FacialType::None: texture = baseFacial; break;
    case FacialType::Smile: texture = res ? res->GetSmile(true) : nullptr; break;
    case FacialType::Angry: texture = res ? res->GetAngry(true) : nullptr; break;
    case FacialType::Die: texture = res ? res->GetDie(true) : nullptr; break;
    case FacialType::Launch: texture = res ? res->GetLaunch(true) : nullptr; break;
    default: return;
    }
    // An empty face list leaves the face as it is rather than blanking it.
    if (texture) face->mainTexture = texture;
}

void Player::PlayResult(const char* state) {
    Animator* a = animator.get();
    if (!a) return;
    // OnEnable switched the animator off, so it has to be enabled before it can play the state.
    a->SetEnabled(true);
    a->Play(state);
}

void Player::AniClear() { PlayResult("Clear"); }
void Player::AniFail() { PlayResult("Fail"); }

// ---- falling and death --------------------------------------------------------------------------

void Player::LateUpdate() {
    // This local hides the member `body`, the GameObject to which Die attaches its splash; here it
    // is the physics body.
    Rigidbody2D* body = rig.get();
    if (!init || isDrop || !body) return;
    if (glm::length(body->velocity()) <= LethalSpeed) return;
    // Falling does not kill by itself: it ends the flight once, and the landing is judged in
    // OnCollisionEnter2D. Return has to be called before ResetPunch, which destroys the weapon it
    // belongs to.
    isDrop = true;
    if (MissileMovement* m = MissileMove())
        if (Punch* p = m->GetComponent<Punch>()) p->Return();
    ResetPunch();
}

void Player::BecomeRagdoll() {
    isDie = true;
    if (SoundManager* sounds = SoundManager::instance()) sounds->Play(SoundType::DieEnemy);
    SetFacial(FacialType::Die);
    if (Animator* a = animator.get()) a->SetEnabled(false);
    // The character's own body and colliders go before the parts are released, since limbs set
    // free inside a solid body could be pushed apart by it.
    if (Rigidbody2D* body = rig.get()) body->SetSimulated(false);
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
    rigs = Ragdoll::Bodies(charObj.get());
    Ragdoll::Release(rigs);
}

void Player::OnCollisionEnter2D(const Collision2D& collision) {
    if (!init || isDie || StageManager::instance()->StageResult()) return;
    GameObject* other = collision.gameObject;
    const bool explosion = other && other->CompareTag("Explosion");
    const float ownSpeed = rig ? glm::length(rig->velocity()) : 0.0f;
    // A blast or a rocket kills at any speed. Anything else needs the own or the impact speed
    // above LethalSpeed, and a collision without an object is judged by speed alone.
    const bool lethal = explosion || (other && other->CompareTag("Missile")) || ownSpeed > LethalSpeed ||
                        glm::length(collision.relativeVelocity) > LethalSpeed;
    if (!lethal) return;
    BecomeRagdoll();
    Vector3 self = transform()->position();
    Vector2 p = collision.contacts.empty() ? Vector2(self.x, self.y) : collision.contacts.front().point;
    if (explosion) {
        GameManager::instance()->Vibrate();
        Ragdoll::Throw(rigs, other, p);
    }
    // Without this the weapon would fly on after its owner's death.
    DestroyWeapon();
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->StageFail(true);
}

// Checks only isDie; whether the stage already has a result is tested by OnTriggerEnter2D before
// it calls this.
void Player::Die(Vector3 pos) {
    if (isDie) return;
    BecomeRagdoll();
    DestroyWeapon();
    if (GameObject* b = body.get())
        if (EffectManager* effects = EffectManager::instance()) effects->CreateEffect(b->transform(), EffectType::DieWater, pos, true, true);
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->StageFail(true);
}

// Liquid is the only trigger that harms the player; fire is passed over, unlike in Person.
void Player::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Metaball_liquid")) return;
    if (StageManager::instance()->StageResult() || isDie) return;
    Die(Vector3(0));
}
