/*
 * Switches fire through three entry points, trigger, solid contact and SwitchOn(), which share
 * isOn as a latch: each returns when it is set and sets it before acting. Ani switches are played
 * in the entry points themselves, because direction and re-arming differ between them, and a
 * coroutine may clear the latch later. Other types go through ApplyAction, where bySwitchOn tells
 * the paths apart. Ground cuts take a separate route that ignores isOn: OnFixtureGroup acts at
 * once or leaves isCut for LateUpdate.
 */
#include "world/Switch.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Transition.h"
#include "engine/destructible/DestructibleFixtureGroup.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "world/Bomb.h"
#include "world/SwitchTargetAnim.h"

void SwitchEffectData::Reflect(RecordBuilder<SwitchEffectData>& r) {
    // The key differs from the member name because template is a reserved word in C++.
    r.Field("template", &SwitchEffectData::effectTemplate);
    r.Field("transform", &SwitchEffectData::transform);
}

void Switch::Reflect(TypeBuilder<Switch>& t) {
    t.Field("m_switchType", &Switch::m_switchType);
    t.Field("m_targets", &Switch::m_targets);
    t.Field("m_switchEffects", &Switch::m_switchEffects);
    t.Field("switchOffWaitTime", &Switch::switchOffWaitTime);
    t.Field("isAniReverse", &Switch::isAniReverse);
    t.Field("aniReverseWaitTime", &Switch::aniReverseWaitTime);
    t.Field("switchOff", &Switch::switchOff);
    t.Field("isUseSwitchOn", &Switch::isUseSwitchOn);
    t.Field("isOn", &Switch::isOn);
    // Exposed by name so that events in the stage file can call them; renaming a string breaks
    // those bindings.
    t.Method("SwitchOn", &Switch::SwitchOn);
    t.Method("OnFixtureGroup", &Switch::OnFixtureGroup);
}

namespace {

bool TaggedAny(const GameObject* go, std::initializer_list<const char*> tags) {
    if (!go) return false;
    for (const char* t : tags)
        if (go->CompareTag(t)) return true;
    return false;
}

// The first hinge of an object (n = 0) or its second (n = 1), or none.
HingeJoint2D* NthHinge(const GameObject* go, size_t n) {
    std::vector<HingeJoint2D*> hinges = go->GetComponents<HingeJoint2D>();
    // With one hinge and n = 1 the test 1 > 1 fails, so the caller gets null, which Disable
    // accepts.
    return hinges.size() > n ? hinges[n] : nullptr;
}

void Disable(HingeJoint2D* hinge) {
    if (hinge) hinge->SetEnabled(false);
}

} // namespace

Animation* Switch::OwnAnimation() const { return GetComponent<Animation>(); }

void Switch::OnTriggerEnter2D(Collider2D* other) {
    if (isUseSwitchOn || isOn || !other) return;
    if (!TaggedAny(other->gameObject(), {"Missile", "Punch", "Enemy", "Ragdoll"})) return;
    // Latched before any target is touched, so further contacts are ignored while this firing is
    // under way.
    isOn = true;
    SwitchTargetAnim::PlayAnimation(OwnAnimation(), !isAniReverse);
    if (m_switchType == SwitchType::Ani) {
        // Only the partner's flag is cleared; its animations are not run back. If the partner is
        // still off when a pending SwitchOffAfter of its own wakes, that routine ends without
        // playing anything.
        if (Switch* partner = switchOff.get()) partner->isOn = false;
        for (const Ref<GameObject>& ref : m_targets) {
            GameObject* target = ref.get();
            if (!target) continue;
            // A SwitchTargetAnim continues from its current time, while the plain animation jumps
            // to its start or end first.
            if (SwitchTargetAnim* anim = target->GetComponent<SwitchTargetAnim>()) anim->Play(!isAniReverse);
            else SwitchTargetAnim::PlayAnimation(target->GetComponent<Animation>(), !isAniReverse);
        }
        // A reversed switch struck this way stays on for the rest of the stage.
        if (!isAniReverse) StartCoroutine(SwitchOffAfter());
    } else {
        ApplyAction(false);
    }
    CreateEffects();
}

void Switch::OnCollisionEnter2D(const Collision2D& collision) {
    if (isOn || isUseSwitchOn) return;
    if (!TaggedAny(collision.gameObject, {"Missile", "Punch", "Explosion"})) return;
    isOn = true;
    SwitchTargetAnim::PlayAnimation(OwnAnimation(), true);
    if (m_switchType == SwitchType::Ani) {
        for (const Ref<GameObject>& ref : m_targets)
            if (GameObject* target = ref.get()) SwitchTargetAnim::PlayAnimation(target->GetComponent<Animation>(), true);
        // Both routines re-arm the switch, but only SwitchOffAfter also plays the animations back;
        // after ReverseWait they stay where the strike left them.
        StartCoroutine(isAniReverse ? ReverseWait() : SwitchOffAfter());
    } else {
        ApplyAction(false);
    }
    CreateEffects();
}

// Neither isUseSwitchOn nor isAniReverse is consulted: an ordinary switch can be fired this way
// too, and an Ani switch plays forwards and turns off after switchOffWaitTime. The switch's own
// animation plays only for type Ani here, unlike on the contact paths.
void Switch::SwitchOn() {
    if (isOn) return;
    isOn = true;
    if (m_switchType == SwitchType::Ani) {
        SwitchTargetAnim::PlayAnimation(OwnAnimation(), true);
        for (const Ref<GameObject>& ref : m_targets)
            if (GameObject* target = ref.get()) SwitchTargetAnim::PlayAnimation(target->GetComponent<Animation>(), true);
        StartCoroutine(SwitchOffAfter());
    } else {
        ApplyAction(true);
    }
    CreateEffects();
}

void Switch::ApplyAction(bool bySwitchOn) {
    for (const Ref<GameObject>& ref : m_targets) {
        GameObject* target = ref.get();
        if (!target) continue;
        switch (m_switchType) {
        case SwitchType::Move:
            Transition::BeginAll(target);
            break;
        case SwitchType::Destory:
            Object::Destroy(target);
            break;
        case SwitchType::Bomb:
            if (Bomb* bomb = target->GetComponent<Bomb>()) bomb->OnExplosion();
            break;
        case SwitchType::JointDisconnect:
            Disable(target->GetComponent<HingeJoint2D>());
            break;
        case SwitchType::RigBodyTypeDynamic:
        case SwitchType::RigBodyTypeKinematic:
            // SwitchOn() on a body-type switch therefore latches it and creates its effects but
            // leaves the bodies as they are.
            if (bySwitchOn) break;
            if (Rigidbody2D* body = target->GetComponent<Rigidbody2D>()) {
                body->SetBodyType(m_switchType == SwitchType::RigBodyTypeDynamic ? RigidbodyType2D::Dynamic
                                                                                  : RigidbodyType2D::Kinematic);
                // A sleeping body is not simulated, so it is woken to make the new type show at
                // once.
                body->WakeUp();
            }
            break;
        case SwitchType::HingeUseMotor:
            if (!bySwitchOn) break;
            if (HingeJoint2D* hinge = target->GetComponent<HingeJoint2D>()) hinge->SetUseMotor(true);
            break;
        default: // None, Ani (handled by the callers), and the ground-cut types do nothing when struck
            break;
        }
    }
}

void Switch::CreateEffects() {
    // Without a current stage the effects are created with no parent.
    Stage* stage = StageManager::IsInstance() ? StageManager::instance()->CurrentStage() : nullptr;
    for (const SwitchEffectData& e : m_switchEffects) {
        Transform* place = e.transform.get();
        if (!e.effectTemplate || !place) continue;
        GameObject* go = Prefab::Instantiate(e.effectTemplate, stage ? stage->transform() : nullptr);
        // Set after parenting and as a world position, so the stage's own transform does not shift
        // the effect.
        if (go) go->transform()->SetPosition(place->position());
    }
}

Routine Switch::SwitchOffAfter() {
    co_await WaitForSeconds(switchOffWaitTime);
    // The flag may have been cleared during the wait, by SetIsOn or by a switch that names this
    // one as its switchOff; the animations are then left alone.
    if (!isOn) co_return;
    isOn = false;
    SwitchTargetAnim::PlayAnimation(OwnAnimation(), false);
    for (const Ref<GameObject>& ref : m_targets) {
        GameObject* target = ref.get();
        if (!target) continue;
        // A target whose currentTime is 0.4 s runs back to 0 in 0.4 s, however long its clip is.
        if (SwitchTargetAnim* anim = target->GetComponent<SwitchTargetAnim>()) anim->Play(false);
        else SwitchTargetAnim::PlayAnimation(target->GetComponent<Animation>(), false);
    }
}

Routine Switch::ReverseWait() {
    co_await WaitForSeconds(aniReverseWaitTime);
    isOn = false;
}

// JointDisconnectSplit frees its hinges immediately. HingeDisconnect only raises a flag, so
// several cuts in one frame lead to a single pass in LateUpdate. Other types ignore the call.
void Switch::OnFixtureGroup() {
    if (m_switchType == SwitchType::HingeDisconnect) {
        isCut = true;
    } else if (m_switchType == SwitchType::JointDisconnectSplit) {
        for (const Ref<GameObject>& ref : m_targets)
            if (GameObject* target = ref.get(); target && DestructibleFixtureGroup::Of(target))
                Disable(target->GetComponent<HingeJoint2D>());
    }
}

void Switch::LateUpdate() {
    if (!isCut || m_switchType != SwitchType::HingeDisconnect) return;
    // Changing the type makes the pass happen once: later cuts match neither branch of
    // OnFixtureGroup. A later strike can still latch the switch and create its effects, but
    // ApplyAction does nothing for None.
    m_switchType = SwitchType::None;
    isCut = false;
    // A piece of ground that was cut loose hangs by its second hinge; one that was not, by
    // its first.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Ground")) {
        if (!go->GetComponent<Switch>()) continue;
        // With two hinges, a piece cut loose loses hinges[1] and keeps hinges[0]. If it has just
        // one, NthHinge returns null and that hinge stays enabled.
        Disable(DestructibleFixtureGroup::Of(go) ? NthHinge(go, 1) : NthHinge(go, 0));
    }
}
