/*
 * Takes a person from start-up to rescue or death. OnEnable gathers mesh, animator and ragdoll
 * parts, freezes the parts and starts the timer that sets init. The collision and trigger handlers
 * then decide which contacts are deadly, and both routes run BecomeRagdoll first and Fail last.
 * Two flags gate this: isCatchHand, which SetHeld switches together with colliders and gravity,
 * and isDie, which BecomeRagdoll sets.
 */
#include "world/Person.h"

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
#include "engine/scene/Log.h"
#include "world/EffectManager.h"
#include "world/Fire.h"
#include "world/Ragdoll.h"
#include "world/SoundManager.h"

void Person::Reflect(TypeBuilder<Person>& t) {
    t.Field("charObj", &Person::charObj);
    t.Field("tr_effectBlood", &Person::tr_effectBlood);
    t.Field("dieCheckVelocity", &Person::dieCheckVelocity);
    t.Field("helpText", &Person::helpText);
    t.Field("isPrincess", &Person::isPrincess);
}

namespace {
bool StageHasResult() { return StageManager::IsInstance() && StageManager::instance()->StageResult(); }
} // namespace

// The face is the second material; a mesh with a single material uses that one. Null when there is
// no mesh or it has no materials, and SetFacial then does nothing.
std::shared_ptr<Material> Person::FaceMaterial() const {
    SkinnedMeshRenderer* mesh = skinnedMesh.get();
    if (!mesh) return nullptr;
    const auto& materials = mesh->materials();
    if (materials.empty()) return nullptr;
    return materials.size() >= 2 ? materials[1] : materials[0];
}

void Person::Play(const char* state) {
    if (Animator* a = animator.get()) a->Play(state);
}

void Person::OnEnable() {
    skinnedMesh = Ref<SkinnedMeshRenderer>(GetComponentInChildren<SkinnedMeshRenderer>(true));
    animator = Ref<Animator>(GetComponent<Animator>());
    if (SkinnedMeshRenderer* mesh = skinnedMesh.get())
        if (!mesh->materials().empty() && mesh->materials()[0]) baseFacial = mesh->materials()[0]->mainTexture;
    if (isPrincess) {
        Play("Help2");
        SetFacial(FacialType::CryPrincess);
    } else {
        Play("Help");
    }
    if (GameObject* h = helpText.get()) h->SetActive(true);
    rigs = Ragdoll::Bodies(charObj.get());
    for (const Ref<Rigidbody2D>& rb : rigs)
        if (rb) rb->gameObject()->tag = "Ragdoll";
    Ragdoll::Freeze(rigs);
    // Has to be read while the person stands free: SetHeld(true) puts 0 into the body, and
    // SetHeld(false) restores whatever was kept here.
    if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) gravityScale_ = rb->gravityScale();
    StartCoroutine(InitAfter());
}

// Holds back collisions only; triggers are judged from the start. With the default
// dieCheckVelocity of 0.1, even a short drop onto the floor at start-up would otherwise count as a
// deadly impact.
Routine Person::InitAfter() {
    co_await WaitForSeconds(InitDelay);
    init = true;
}

// Changes the texture of the face material in place. None restores baseFacial; without a
// ResourceManager the other faces come out null and the current one stays.
void Person::SetFacial(FacialType facialType) {
    auto face = FaceMaterial();
    if (!face) return;
    ResourceManager* res = ResourceManager::IsInstance() ? ResourceManager::instance() : nullptr;
    std::shared_ptr<Texture> texture;
    switch (facialType) {
    case FacialType::None: texture = baseFacial; break;
    case FacialType::Smile: texture = res ? res->GetSmile(false) : nullptr; break;
    case FacialType::Angry: texture = res ? res->GetAngry(false) : nullptr; break;
    case FacialType::Die: texture = res ? res->GetDie(false) : nullptr; break;
    case FacialType::Launch: texture = res ? res->GetLaunch(false) : nullptr; break;
    case FacialType::CryPrincess: texture = res ? res->GetCryPrincess() : nullptr; break;
    case FacialType::SmilePrincess: texture = res ? res->GetSmilePrincess() : nullptr; break;
    default: return; // Scare and the rest change nothing
    }
    // An empty face list leaves the face as it is rather than blanking it.
    if (texture) face->mainTexture = texture;
}

// Used by the catch, the clear and every death. The UI manager is told before the label is hidden,
// and a person without a label is passed over.
void Person::HelpOff() {
    GameObject* h = helpText.get();
    if (!h) return;
    if (UIManager::IsInstance())
        if (UIManager* ui = UIManager::instance()) ui->SetLocalizeUITextOff(h->transform());
    h->SetActive(false);
}

void Person::AniCatch() { HelpOff(); }

void Person::AniCatchEnd() { Play("Idle"); }

void Person::AniClear() {
    HelpOff();
    Play(isPrincess ? "Hug" : "Clear");
    SetFacial(isPrincess ? FacialType::SmilePrincess : FacialType::Smile);
}

// Flag, colliders and gravity must change together: FixedUpdate goes by the flag, and a trigger
// that kept its gravity would sink through the floor. SetCatchHand sets the flag alone. Velocity
// is zeroed both ways, so a released person starts from rest.
void Person::SetHeld(bool held) {
    isCatchHand = held;
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetIsTrigger(held);
    if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
        rb->SetGravityScale(held ? 0.0f : gravityScale_);
        rb->SetVelocity(Vector2(0));
        rb->SetAngularVelocity(0);
    }
}

void Person::FixedUpdate() {
    // Held, it goes where its parent takes it and nowhere else.
    if (!isCatchHand) return;
    if (Rigidbody2D* rb = GetComponent<Rigidbody2D>()) {
        rb->SetVelocity(Vector2(0));
        rb->SetAngularVelocity(0);
    }
}

void Person::BecomeRagdoll() {
    // Set first, because both contact handlers and Die test it: a second contact cannot start
    // another death or fail the stage again.
    isDie = true;
    HelpOff();
    SetFacial(FacialType::Die);
    if (SoundManager* sounds = SoundManager::instance()) sounds->Play(SoundType::DieEnemy);
    // The animator stops before the parts are released, or it would go on writing its pose over
    // limbs that physics now moves.
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (Rigidbody2D* own = GetComponent<Rigidbody2D>()) own->SetSimulated(false);
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
    rigs = Ragdoll::Bodies(charObj.get());
    Ragdoll::Release(rigs);
}

void Person::Fail() {
    if (StageManager::IsInstance())
        if (Stage* stage = StageManager::instance()->CurrentStage()) stage->StageFail(true);
}

// Tags are judged before speed, so a harmless tag wins even in a violent hit.
void Person::OnCollisionEnter2D(const Collision2D& collision) {
    if (!init || isCatchHand || isDie) return;
    GameObject* other = collision.gameObject;
    // A rocket's body is harmless; so is another person (as persons never kill enemies): two
    // persons set down close together must not knock each other dead.
    if (!other || other->CompareTag("Missile") || other->CompareTag("Person")) return;
    const bool explosion = other->CompareTag("Explosion");
    bool lethal = explosion || other->CompareTag("Kill");
    if (!lethal) {
        Rigidbody2D* own = GetComponent<Rigidbody2D>();
        // Without a body the own speed counts as 0 and the impact alone decides. With a limit of
        // 0.1, a person at rest struck at 0.5 dies (0 > 0.1 fails, 0.5 > 0.1 holds); a speed equal
        // to the limit does not kill.
        const float ownSpeed = own ? glm::length(own->velocity()) : 0.0f;
        lethal = ownSpeed > dieCheckVelocity || glm::length(collision.relativeVelocity) > dieCheckVelocity;
    }
    if (!lethal) return;
    Log::Info("Person Die : " + other->tag);
    BecomeRagdoll();
    // The throw follows BecomeRagdoll, which refills rigs and releases the parts that were frozen
    // until then.
    if (explosion) {
        if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
        const Vector3 self = transform()->position();
        // A collision may carry no contacts, and front() on an empty list is undefined; the
        // person's own position stands in.
        const Vector2 p = collision.contacts.empty() ? Vector2(self.x, self.y) : collision.contacts.front().point;
        Ragdoll::Throw(rigs, other, p);
    }
    Fail();
}

void Person::Die(Vector3 pos) {
    if (isCatchHand || isDie) return;
    BecomeRagdoll();
    if (GameObject* at = tr_effectBlood.get())
        if (EffectManager* effects = EffectManager::instance()) effects->CreateEffect(at->transform(), EffectType::DieWater, pos, true, true);
    Fail();
}

void Person::OnTriggerEnter2D(Collider2D* other) {
    if (!other || isDie || StageHasResult()) return;
    GameObject* go = other->gameObject();
    if (go->CompareTag("Metaball_liquid")) {
        if (!isCatchHand) Die(Vector3(0));
        return;
    }
    if (!go->CompareTag("Fire")) return;
    // The Fire component may sit on a parent of the tagged collider. If none is found, the object
    // still counts as burning.
    Fire* fire = go->GetComponent<Fire>();
    if (!fire) fire = go->GetComponentInParent<Fire>();
    if (fire && fire->IsFireOff()) return;
    GameManager* gm = GameManager::IsInstance() ? GameManager::instance() : nullptr;
    if (isPrincess && isCatchHand && gm && gm->GetPerson() == this) {
        // The hand lets her go in the flames (another person hangs on and is spared).
        gm->SetPerson(nullptr);
        Stage* stage = StageManager::instance()->CurrentStage();
        // She leaves the hand before SetHeld(false) makes her solid; left as its child she would
        // still be dragged along. This must also come before Die, which returns at once while
        // isCatchHand is set.
        transform()->SetParent(stage ? stage->transform() : nullptr, true);
        SetHeld(false);
    }
    Die(Vector3(0));
}
