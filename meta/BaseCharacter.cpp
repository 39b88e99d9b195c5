#include "meta/BaseCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "meta/BaseRoom.h"
#include "world/Player.h"

#include <cmath>

void BaseCharacter::Reflect(TypeBuilder<BaseCharacter>& t) {
    t.Field("speed", &BaseCharacter::speed);
    t.Field("animator", &BaseCharacter::animator);
}

void BaseCharacter::Initialize() {
    GameObject* go = gameObject();
    if (!animator) animator = Ref<Animator>(go->GetComponent<Animator>());
    if (Animator* a = animator.get()) a->SetEnabled(true);
    for (Transform* child : transform()->children()) child->SetLocalRotation(Quat::Identity());
    // A stage character's own behaviour has no business in the room, nor its tag.
    if (Player* player = go->GetComponent<Player>()) Object::DestroyImmediate(player);
    go->tag = "Untagged";
    // Triggers, and off: the room is not on the physics plane (a figure turned about the up
    // axis would give Box2D a flattened shape).
    for (Collider2D* c : go->GetComponentsInChildren<Collider2D>(true)) {
        c->SetIsTrigger(true);
        c->SetEnabled(false);
    }
    if (Rigidbody2D* body = go->GetComponent<Rigidbody2D>()) {
        body->SetGravityScale(0);
        body->SetSimulated(false);
    }
    // Drawn as one figure among the furniture, ordered by where it stands.
    if (!go->GetComponent<SortingGroup>()) go->AddComponent<SortingGroup>();
    SetState(BaseCharacterState::Idle, BaseCharacterState::None, 0);
}

void BaseCharacter::SetState(BaseCharacterState newState, BaseCharacterState reserved, float time) {
    reservedState = reserved;
    curState = newState;
    if (newState == BaseCharacterState::Walk) {
        if (BaseRoom* r = room.get()) targetPosition = r->GetAreaRandomPosition();
        curTime = kWalkTimeout;
    } else if (newState == BaseCharacterState::Idle) {
        curTime = Random::Range(0.0f, 5.0f);
    }
    if (time > 0) curTime = time;
}

void BaseCharacter::PlayState(const char* state) {
    Animator* a = animator.get();
    // Played once on entering the state: playing it every step would restart the clip.
    if (a && a->HasState(state) && !a->IsInState(state)) a->Play(state);
}

void BaseCharacter::FaceTarget() {
    const Vector3 d = targetPosition - transform()->position();
    if (d.x * d.x + d.z * d.z < 1e-6f) return;
    transform()->SetRotation(Quat::Euler(0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0));
}

void BaseCharacter::FixedUpdate() {
    if (curState == BaseCharacterState::None) return;
    const float dt = Time::fixedDeltaTime;
    curTime -= dt;
    if (curState == BaseCharacterState::Walk) {
        PlayState("Walk");
        FaceTarget();
        Transform* t = transform();
        t->SetPosition(Vec::MoveTowards(t->position(), targetPosition, speed * dt));
        if (Vec::Distance(t->position(), targetPosition) <= kArriveDistance) curTime = -1;
    } else {
        PlayState("Idle");
    }
    if (curTime < 0) {
        BaseCharacterState next = reservedState;
        if (next == BaseCharacterState::None) next = Random::Range(0, 2) == 0 ? BaseCharacterState::Idle : BaseCharacterState::Walk;
        SetState(next, BaseCharacterState::None, 0);
    }
}

void BaseCharacter::LateUpdate() {
    BaseRoom* r = room.get();
    Camera* cam = r ? r->BaseRoomCamera() : nullptr;
    if (!cam) return;
    const Quaternion facing = cam->transform()->rotation();
    // Mirrored while going toward the left of the screen.
    const float side = glm::dot(transform()->forward(), cam->transform()->right()) < 0 ? -1.0f : 1.0f;
    for (Transform* child : transform()->children()) {
        if (child->gameObject()->name == kShadowName) continue; // lies on the floor
        child->SetRotation(facing);
        Vector3 s = child->localScale();
        if (s.x * side < 0) child->SetLocalScale(Vector3(-s.x, s.y, s.z));
    }
}
