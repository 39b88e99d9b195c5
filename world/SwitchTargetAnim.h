#pragma once
// The animation of a switch's target (a door, a gate) that can run forwards or backwards
// from wherever it stands: a door switched off while half open closes from the half, in half
// the time. It drives the playhead itself, one frame time per frame, with the clip's state
// held at speed 0.
//
// On an object with a legacy Animation whose default clip is the door's move; that component
// should not play automatically.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class Animation;

class SwitchTargetAnim : public Behaviour {
public:
    // Run time (taken from the Animation when created).
    Ref<Animation> animation;
    std::string aniName;   // the default clip's state
    bool play = false;     // advancing
    bool playForward = true;
    float animLength = 0;  // seconds
    float currentTime = 0; // seconds

    // Runs the clip forwards (towards its end) or backwards (towards 0) from currentTime.
    void Play(bool forward);
    // Stops where it stands.
    void Stop() { play = false; }

    // Plays the default clip of an Animation from its start (forwards) or from its end
    // (backwards), cross-faded; nothing without an Animation or a default clip. What a switch
    // does to targets and to itself when they have no SwitchTargetAnim.
    static void PlayAnimation(Animation* animation, bool forward);

    void Awake() override;
    void Update() override;

    static void Reflect(TypeBuilder<SwitchTargetAnim>& t);
};
