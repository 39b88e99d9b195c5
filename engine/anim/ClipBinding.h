#pragma once
// Where the tracks of one clip land under one animated object: each track's path resolved
// to an object once, again when that object is gone. Internal to the animation module.
#include "engine/anim/AnimationPose.h"

#include <string>
#include <vector>

class ClipBinding {
public:
    // `owner` names the animator in the warning for a path that is not there (logged once
    // per binding).
    void Sample(const AnimationClip& clip, GameObject* root, double localTime, float weight, AnimationPose& pose,
                const char* owner);

    // Calls an event's method on the components of `go` (logs once per clip and method when
    // no component of the object has that method at all).
    static void Fire(GameObject* go, const AnimationClip& clip, const AnimationEvent& e);

private:
    void Bind(const AnimationClip& clip, GameObject* root, const char* owner);
    const AnimationClip* clip_ = nullptr;
    Ref<GameObject> root_;
    std::vector<Ref<GameObject>> targets_;
    bool warned_ = false;
};
