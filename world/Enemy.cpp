/*
 * Drives an enemy from spawn to ragdoll. OnEnable finds the face material, sets the hit points and
 * starting pose and freezes the ragdoll bodies, and InitAfter then opens it to contacts. SetMotion
 * and SetFacial change its mood while it lives. Collisions, blasts and liquid all end in Kill,
 * which swaps the animation for physics, returns the health bar and asks the stage to check for a
 * clear. `isDie` is the shared latch: once set, the motion, bar and hit handlers return early.
 */
#include "world/Enemy.h"

#include "core/GameManager.h"
#include "core/ResourceManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "meta/Item_Hp.h"
#include "world/Explosion.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Ragdoll.h"
#include "world/SoundManager.h"

#include <cmath>
#include <string>

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.Field("charObj", &Enemy::charObj);
    t.Field("maxHP", &Enemy::maxHP);
    t.Field("dieCheckVelocity", &Enemy::dieCheckVelocity);
    t.Field("isShield", &Enemy::isShield);
    t.Field("shieldDirection", &Enemy::shieldDirection);
    t.Field("shieldR", &Enemy::shieldR);
    t.Field("shieldL", &Enemy::shieldL);
    t.Field("shieldR_Collider", &Enemy::shieldR_Collider);
    t.Field("shieldL_Collider", &Enemy::shieldL_Collider);
    t.Field("isAlien", &Enemy::isAlien);
    t.Field("scareFacial", &Enemy::scareFacial);
    t.Field("scareFacialEyes", &Enemy::scareFacialEyes);
    t.Method("AniAngry", &Enemy::AniAngry);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

// Hides the scared eyes as well as the shields, so a starting or dying enemy shows neither.
void Enemy::HideShields() {
    Show(shieldR, false);
    Show(shieldL, false);
    Show(shieldR_Collider, false);
    Show(shieldL_Collider, false);
    Show(scareFacial, false);
}

void Enemy::Play(const char* state) {
    if (Animator* a = animator.get()) a->Play(state);
}

void Enemy::OnEnable() {
    HideShields();
    skinnedMesh = Ref<SkinnedMeshRenderer>(GetComponentInChildren<SkinnedMeshRenderer>(true));
    facialM.reset();
    if (SkinnedMeshRenderer* mesh = skinnedMesh.get())
        for (const auto& m : mesh->materials())
            if (m && m->name.find("facial") != std::string::npos) {
                facialM = m;
                baseFacial = m->mainTexture;
                break;
            }
    hp = maxHP;
    animator = Ref<Animator>(GetComponent<Animator>());
    // Only this branch sets a motion. A shielded enemy stays at None, which SetMotion refuses to
    // leave, so it holds its shield pose.
    if (!isShield) {
        motionType = MotionType::Idle;
        Play("Idle");
    } else if (shieldDirection == ShieldDirection::Left) {
        Show(shieldL, true);
        Show(shieldL_Collider, true);
        Play("ShieldL");
    } else if (shieldDirection == ShieldDirection::Right) {
        Show(shieldR, true);
        Show(shieldR_Collider, true);
        Play("ShieldR");
    }
    rigs = Ragdoll::Bodies(charObj.get());
    for (const Ref<Rigidbody2D>& rb : rigs)
        if (rb) rb->gameObject()->tag = "Ragdoll";
    Ragdoll::Freeze(rigs);
    StartCoroutine(InitAfter());
}

Routine Enemy::InitAfter() {
    co_await WaitForSeconds(InitDelay);
    // Collisions count from here on; the liquid trigger and Die do not wait for it.
    init = true;
    if (!isShield) SetDance();
}

void Enemy::SetDance() {
    motionType = MotionType::Dance;
    // The upper bound is exclusive, so this picks Dance1 to Dance4.
    Play(("Dance" + std::to_string(Random::Range(1, 5))).c_str());
}

void Enemy::SetMotion(MotionType motion) {
    // Without the equality test, repeated requests for Dance would draw a new dance each time.
    if (isDie || motion == motionType || motionType == MotionType::None) return;
    motionType = motion;
    switch (motion) {
    case MotionType::Dance:
        SetFacial(FacialType::Smile);
        SetDance();
        break;
    case MotionType::Scare:
        SetFacial(FacialType::Scare);
        Play("Scare");
        break;
    case MotionType::Idle:
        SetFacial(FacialType::Smile);
        Play("Idle");
        break;
    // Other values play nothing but are already stored, so passing None locks the enemy against
    // later changes.
    default:
        break;
    }
}

void Enemy::SetFacial(FacialType facialType) {
    if (!skinnedMesh || !facialM) return;
    // Hidden first and shown again only for Scare, so a change to another face clears the eyes.
    Show(scareFacial, false);
    ResourceManager* res = ResourceManager::instance();
    std::shared_ptr<Texture> texture;
    if (isAlien) {
        switch (facialType) {
        case FacialType::None: texture = baseFacial; break;
        case FacialType::Scare:
            Show(scareFacial, true);
            texture = res ? res->GetScareAlien() : nullptr;
            break;
        case FacialType::Die: texture = res ? res->GetDieAlien() : nullptr; break;
        case FacialType::Smile: texture = res ? res->GetSmileAlien() : nullptr; break;
        // Angry and Launch end here for an alien, which keeps its current texture.
        default: return;
        }
    } else {
        switch (facialType) {
        case FacialType::None: texture = baseFacial; break;
        case FacialType::Smile: texture = res ? res->GetSmile(false) : nullptr; break;
        case FacialType::Angry: texture = res ? res->GetAngry(false) : nullptr; break;
        case FacialType::Die: texture = res ? res->GetDie(false) : nullptr; break;
        case FacialType::Launch: texture = res ? res->GetLaunch(false) : nullptr; break;
        case FacialType::Scare:
            Show(scareFacial, true);
            texture = res ? res->GetScare() : nullptr;
            break;
        default: return;
        }
    }
    // An empty face list leaves the face as it is rather than blanking it.
    if (texture) facialM->mainTexture = texture;
}

void Enemy::SetScareFacialRotate() {
    if (isDie || motionType != MotionType::Scare || scareFacialEyes.empty()) return;
    Player* player = GameManager::IsInstance() ? GameManager::instance()->GetPlayer() : nullptr;
    MissileMovement* weapon = player ? player->MissileMove() : nullptr;
    if (!weapon) return;
    const Vector3 fist = weapon->transform()->position();
    for (const Ref<GameObject>& ref : scareFacialEyes) {
        GameObject* eye = ref.get();
        if (!eye) continue;
        const Vector3 at = eye->transform()->position();
        // Angle from the eye to the fist, counter-clockwise from the x axis. A fist 1 right and 1
        // up gives 45 degrees, and the eye gets -45 relative to its parent.
        float a = std::atan2(fist.y - at.y, fist.x - at.x) * Mathf::Rad2Deg;
        eye->transform()->SetLocalRotation(Quat::AngleAxis(-a, Vec::forward));
    }
}

void Enemy::AniAngry() {
    Play("Angry");
    SetFacial(FacialType::Angry);
}

void Enemy::SetHp() {
    // A knocked-out enemy shows no health bar (the opening's call may come late).
    if (maxHP <= 0 || isDie) return;
    // `maxHP` is above 0 here, so the division is defined: 30 of 40 fills 0.75 of the bar. The
    // returned bar is kept for ReturnBar.
    if (UIManager* ui = UIManager::instance()) item_Hp = Ref<Item_Hp>(ui->ShowHP(gameObject(), Mathf::Clamp01(hp / maxHP)));
}

void Enemy::ReturnBar() {
    if (Item_Hp* bar = item_Hp.get())
        if (UIManager::IsInstance()) UIManager::instance()->ReturnHP(gameObject()->GetInstanceID(), bar);
    // Cleared so that OnDestroy, coming after a death, does not return the same bar again.
    item_Hp.reset();
}

void Enemy::OnDestroy() { ReturnBar(); }

void Enemy::OnCollisionEnter2D(const Collision2D& collision) {
    if (!init || isDie) return;
    GameObject* other = collision.gameObject;
    if (!other) return;
    bool lethal = false;
    if (other->CompareTag("Missile") || other->CompareTag("Kill")) {
        lethal = true;
    } else if (other->CompareTag("Explosion")) {
        Explosion* e = other->GetComponent<Explosion>();
        if (e && maxHP > 0) {
            hp -= e->Damage();
            // The clamp matters on the last blow: with 100 points and two blasts of 60, the bar
            // goes to 0.4 and then to 0, not -0.2.
            if (UIManager* ui = UIManager::instance()) item_Hp = Ref<Item_Hp>(ui->ShowHP(gameObject(), Mathf::Clamp01(hp / maxHP)));
        }
        // Without hit points `hp` starts at 0, so this holds for any blast. With them, an object
        // that has no Explosion component takes nothing off.
        lethal = hp <= 0;
    } else if (other->CompareTag("Person")) {
        return; // a person never kills an enemy, hanging from the hand or not
    } else {
        Rigidbody2D* own = GetComponent<Rigidbody2D>();
        float ownSpeed = own ? glm::length(own->velocity()) : 0.0f;
        // Either speed is enough, and an enemy without a body of its own counts as standing still.
        lethal = ownSpeed > dieCheckVelocity || glm::length(collision.relativeVelocity) > dieCheckVelocity;
    }
    if (!lethal) return;
    Vector3 self = transform()->position();
    // The enemy's own position stands in when the collision reports no contacts.
    Vector2 p = collision.contacts.empty() ? Vector2(self.x, self.y) : collision.contacts.front().point;
    // Only a blast is passed on, because Kill vibrates and throws the parts just for a non-null
    // explosion; other deaths simply collapse.
    Kill(other->CompareTag("Explosion") ? other : nullptr, p);
}

void Enemy::Kill(GameObject* explosion, Vector2 contactPoint) {
    // Kill does not test this itself, so callers must check it first. It is set at the start so
    // that later hits are refused.
    isDie = true;
    SetFacial(FacialType::Die);
    if (SoundManager* sounds = SoundManager::instance()) sounds->Play(SoundType::DieEnemy);
    HideShields();
    // The animator goes off before the parts are released, so that it does not keep posing bodies
    // that physics should move.
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (Rigidbody2D* own = GetComponent<Rigidbody2D>()) own->SetSimulated(false);
    // Covers the colliders on this object only, not those on its children, so the ragdoll parts
    // can still collide.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
    rigs = Ragdoll::Bodies(charObj.get());
    Ragdoll::Release(rigs);
    if (explosion) {
        if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
        Ragdoll::Throw(rigs, explosion, contactPoint);
    }
    ReturnBar();
    // Comes last, so the stage checks an enemy that is already marked dead.
    if (Stage* stage = StageManager::instance()->CurrentStage()) stage->CheckClear();
}

void Enemy::Die(Vector3) {
    if (isDie) return;
    // The zero point is never read, since Kill uses it only together with an explosion.
    Kill(nullptr, Vector2(0));
}

void Enemy::OnTriggerEnter2D(Collider2D* other) {
    // Many drops can touch one enemy; after the first, `isDie` turns the others away.
    if (!other || isDie || !other->gameObject()->CompareTag("Metaball_liquid")) return;
    Die(Vector3(0));
}
