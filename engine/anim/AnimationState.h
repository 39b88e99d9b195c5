#pragma once
// One clip of a legacy Animation component, with its own playhead (see Animation.h).
//
// time is seconds from the clip's start, unwrapped for looping clips; speed may be
// negative (the playhead runs back from where it stands and, for a Once clip, stops at 0).
// Setting the time moves the playhead without firing the events in between.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"

#include <memory>
#include <string>

class AnimationState {
public:
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    // Blend weight while cross-fading; 1 for a state that plays alone.
    float weight = 1;
    // Default: the clip's own wrap mode.
    WrapMode wrapMode = WrapMode::Default;

    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds) { time_ = seconds; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const { return clip ? clip->length : 0.0f; }
    // Playing. Enabling a stopped state starts it from its current time.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    WrapMode effectiveWrapMode() const;

private:
    friend class Animation;
    double time_ = 0;
    bool enabled_ = false;
    bool fresh_ = false;        // sampled at its start time on the next frame
    float fadeTarget_ = 1;
    float fadeRate_ = 0;        // weight per second while fading, 0 when not
    ClipBinding binding_;
};
