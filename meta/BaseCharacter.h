#pragma once
// Someone in the home base room, a character of the player's or a visitor: stands for a while
// (0 to 5 seconds), walks to a random point of the floor (giving up after 100 seconds), then
// chooses again. An arriving visitor stands still (state None) until it is invited.
//
// The figures are flat side-on rigs made for the stages, so each direct child (the rig) is
// turned to face the room's camera every frame and mirrored by the way the character is going
// on screen (a child named "Shadow" stays flat on the floor); the object itself turns about
// the up axis as it walks. The room is not on the 2D
// physics plane: the template's own body leaves the simulation.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

class Animator;
class BaseRoom;

class BaseCharacter : public Behaviour {
public:
    // `room` must be set first (the room does it when it creates the character).
    void Initialize();
    // time > 0 replaces the state's own duration.
    void SetState(BaseCharacterState newState, BaseCharacterState reservedState, float time);
    BaseCharacterState CurState() const { return curState; }
    BaseCharacterState ReservedState() const { return reservedState; }
    float CurTime() const { return curTime; }
    Vector3 TargetPosition() const { return targetPosition; }

    void FixedUpdate() override;
    void LateUpdate() override;

    float speed = 4;
    float curTime = 0;
    Ref<Animator> animator;
    Vector3 targetPosition{0, 0, 0};
    BaseCharacterState reservedState = BaseCharacterState::None;
    BaseCharacterState curState = BaseCharacterState::None;
    Ref<BaseRoom> room;

    // Seconds a walk may take before the character gives up on its target.
    static constexpr float kWalkTimeout = 100.0f;
    static constexpr float kArriveDistance = 0.1f;
    // A direct child of this name is the character's shadow on the floor, not part of the rig.
    static constexpr const char* kShadowName = "Shadow";

    static void Reflect(TypeBuilder<BaseCharacter>& t);

private:
    void PlayState(const char* state);
    void FaceTarget();
};
