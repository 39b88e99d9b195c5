#pragma once
// Tweens: a transform (or any value) moved from where it is to a target over a time.
//
//   Tween::MoveTo(camera->transform(), {x, y + 2, z}, 0.5f, EaseType::OutQuad)
//       .OnComplete([] { ... });
//   Tween::LocalMoveY(tip->transform(), 600, 1.0f).OnComplete([tip = Ref<GameObject>(tip)] {
//       if (tip) tip->SetActive(false);
//   });
//
// Contracts:
// - The start value is read when the tween starts (after its delay), not when it is made.
// - Game time by default (stops at time scale 0); SetUnscaledTime() follows real time.
// - Started during frame F, a tween of d seconds writes its exact target in the first frame
//   at least d seconds later, then calls its OnComplete once and is gone.
// - A tween dies silently with its target (or owner) object: no further writes, no
//   OnComplete. It keeps running while the object is inactive.
// - Several tweens on one transform all run, in the order they were made; Kill() first to
//   replace a move.
#include "engine/anim/Ease.h"
#include "engine/scene/Math.h"

#include <functional>

class Object;
class Transform;

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(int id) : id_(id) {}

    // Each setter only affects a tween that is still active; all return *this for chaining.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Seconds to wait before starting (counted from now, in the tween's clock).
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(EaseType ease);
    TweenHandle& SetUnscaledTime(bool on = true);
    // The target is an offset from the start value instead of an absolute value.
    TweenHandle& SetRelative(bool on = true);
    // Swaps the ends: the object jumps to the target when the tween starts and moves back to
    // where it was.
    TweenHandle& From();

    bool IsActive() const;
    // Stops the tween; with `complete` it first writes the target and calls OnComplete.
    void Kill(bool complete = false);
    int id() const { return id_; }

private:
    int id_ = 0;
};

class Tween {
public:
    static TweenHandle MoveTo(Transform* t, Vector3 worldTarget, float seconds, EaseType ease = EaseType::Linear);
    static TweenHandle LocalMoveTo(Transform* t, Vector3 localTarget, float seconds, EaseType ease = EaseType::Linear);
    static TweenHandle LocalMoveX(Transform* t, float x, float seconds, EaseType ease = EaseType::Linear);
    static TweenHandle LocalMoveY(Transform* t, float y, float seconds, EaseType ease = EaseType::Linear);
    static TweenHandle ScaleTo(Transform* t, Vector3 localScale, float seconds, EaseType ease = EaseType::Linear);
    // A number from `from` to `to`, handed to `onUpdate` every frame (fades, counters). With an
    // owner the tween dies with it; without one it runs until it ends or is killed.
    static TweenHandle Value(Object* owner, float from, float to, float seconds, std::function<void(float)> onUpdate,
                             EaseType ease = EaseType::Linear);

    // Every tween on the transform; returns how many were stopped.
    static int Kill(Transform* t, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Transform* t);
    static int ActiveCount();

    // One frame of every tween (the animation system calls this; see AnimationSystem.h).
    static void UpdateAll(float gameDt, float realDt);
};
