#pragma once
// The legacy animation player: clips by name, each with its own state (time, speed, wrap
// mode), played alone or cross-faded.
//
//   { "type": "Animation", "clip": "@Anim/UI_Loading_01", "playAutomatically": true,
//     "clips": ["@Anim/UI_Loading_01", "@Anim/UI_Loading_02"], "unscaledTime": false }
//
// A clip's state is named after the clip ("name" in its file, else the file name); the
// default `clip` has a state even when it is not in `clips`.
//
// Contracts:
// - Play(name) stops every other state (rewinding them) and plays this one from its
//   current time: from the start after a Stop or the end of a Once clip, from where it
//   stands while it plays. A stopped state with a negative speed at time 0 starts from its
//   end. Unknown names are logged once and return false.
// - A Once clip stops when the playhead leaves it (at its end going forwards, at 0 going
//   backwards); the object keeps the last pose and the state's time goes back to 0.
//   ClampForever holds the last pose and keeps playing; Loop and PingPong run on.
// - Speed −1 on a playing state runs it back from where it stands.
// - CrossFade(name, fadeLength) blends: the new state's weight rises from 0 to 1 over
//   fadeLength seconds while the others fall to 0 and then stop; properties that only the
//   new clip animates blend in from their current values. Only the state fading in fires
//   events. A fadeLength of 0 is Play().
// - Disabling the component (or its object) stops everything; enabling it again plays the
//   default clip when playAutomatically is set.
// - Timing: see AnimationSystem.h.
#include "engine/anim/AnimationState.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Animation : public Behaviour {
public:
    Animation();
    ~Animation() override;

    std::shared_ptr<AnimationClip> clip;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;
    bool unscaledTime = false;

    // The default clip.
    bool Play();
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip, or null when there is none of that name.
    AnimationState* GetState(std::string_view name);
    // The same, logging an unknown name once and answering a detached dummy state.
    AnimationState& operator[](std::string_view name);
    // Adds a clip (under its own name, or `name`).
    void AddClip(std::shared_ptr<AnimationClip> c, std::string name = {});
    int GetClipCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animation>& t);

private:
    static void Tick(Behaviour* self, float gameDt, float realDt);
    void Advance(float dt);
    void SyncStates();
    void StopState(AnimationState& s);
    void StartState(AnimationState& s);
    void PlayByName(const std::string& name);
    void StopAll() { Stop(); }
    bool Warn(std::string_view name);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<const AnimationClip*> rejected_; // clips whose name another clip had first
    AnimationState dummy_;
    std::set<std::string, std::less<>> warned_;
    AnimationPose pose_;
};
