/*
 * A clip can be run in two ways here. PlayAnimation hands it to the animation system at speed 1 or
 * -1, whereas Play and Update move currentTime themselves and write it into the state each frame.
 * Awake must run before Play, since it supplies the Animation, state name and clip length.
 */
#include "world/SwitchTargetAnim.h"

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void SwitchTargetAnim::Reflect(TypeBuilder<SwitchTargetAnim>& t) { t.Method("Stop", &SwitchTargetAnim::Stop); }

void SwitchTargetAnim::PlayAnimation(Animation* animation, bool forward) {
    if (!animation || !animation->clip) return;
    const std::string& name = animation->clip->name;
    AnimationState* state = animation->GetState(name);
    if (!state) return;
    // Backwards play has to begin at the end, since speed -1 from time 0 would have nothing left
    // to run.
    state->SetNormalizedTime(forward ? 0.0f : 1.0f);
    state->speed = forward ? 1.0f : -1.0f;
    animation->CrossFade(name);
}

void SwitchTargetAnim::Awake() {
    Animation* a = GetComponent<Animation>();
    animation = Ref<Animation>(a);
    if (!a || !a->clip) return;
    aniName = a->clip->name;
    if (AnimationState* state = a->GetState(aniName)) {
        animLength = state->length();
        currentTime = state->time();
    }
}

void SwitchTargetAnim::Play(bool forward) {
    Animation* a = animation.get();
    if (!a) return;
    playForward = forward;
    if (AnimationState* state = a->GetState(aniName)) {
        // At speed 0 the animation system does not advance the state as well, leaving Update as
        // the only clock.
        state->speed = 0;
        state->SetTime(currentTime);
    }
    a->Play(aniName);
    play = true;
}

void SwitchTargetAnim::Update() {
    if (!play) return;
    if (playForward) {
        currentTime += Time::deltaTime();
        if (currentTime >= animLength) {
            play = false;
            // Clamped so that a long frame cannot overshoot, and a later backwards run starts
            // exactly at the clip's end.
            currentTime = animLength;
        }
    } else {
        currentTime -= Time::deltaTime();
        if (currentTime <= 0) {
            play = false;
            currentTime = 0;
        }
    }
    if (Animation* a = animation.get())
        if (AnimationState* state = a->GetState(aniName)) state->SetTime(currentTime);
}
