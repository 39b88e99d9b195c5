#pragma once
// Drives tweens, Animators and Animations once a frame.
//
// When: first in the render phase of the frame (a SceneSystem with the lowest render
// order), that is after every Update, the routines and every LateUpdate, and before any
// camera draws. So a frame shows the pose of this frame's clips; a LateUpdate that writes
// an animated property is overwritten by the clip in the same frame (write it from an
// animation event or after disabling the animator instead), and a LateUpdate that reads an
// animated property sees the previous frame's sample.
//
// Within the phase: tweens first, then animators and animations in the order they were
// created, so a clip wins over a tween on the same property. Clip events and tween
// completions run after the poses of their animator are written.
//
// A clip or tween that starts during a frame is sampled at its start time in that frame
// and advances by the frame time from the next frame on: a 1 s tween started in frame F
// lands on its target in frame F + 60 at 60 frames a second.
#include "engine/scene/Scene.h"

#include <vector>

class Behaviour;

class AnimationSystem : public SceneSystem {
public:
    // The system, added to the scene on first use.
    static AnimationSystem& Instance();

    void OnRender() override;
    int Order() const override { return -1000; }

    // Animated behaviours register themselves when they are made and leave when freed.
    using TickFn = void (*)(Behaviour* self, float gameDt, float realDt);
    void Register(Behaviour* b, TickFn tick);
    void Unregister(Behaviour* b);

private:
    AnimationSystem() = default;
    struct Entry {
        Behaviour* behaviour;
        TickFn tick;
    };
    std::vector<Entry> entries_;
    bool holes_ = false;
};
