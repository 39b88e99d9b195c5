#pragma once
// The values the playing clips of one animator want this frame, collected before they are
// written so that a cross-fade can mix two clips. Internal to the animation module.
//
// Each property ends as the weighted sum of its samples; where the weights add up to less
// than 1 the rest is the property's current value (a clip fading in starts from where the
// object is), where they add up to more the samples are averaged.
#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <vector>

class AnimationPose {
public:
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    void Add(GameObject* target, AnimProperty property, float value, float weight);
    // Writes every property. Activating or deactivating an object runs its callbacks, which
    // may destroy objects: each target is checked before it is written.
    void Apply();

    // The property's value on the object now (the first colour or fill target's for those).
    static bool Current(GameObject* target, AnimProperty property, float& out);

private:
    struct Entry {
        Ref<GameObject> target;
        AnimProperty property;
        float sum;
        float weight;
    };
    std::vector<Entry> entries_;
};
