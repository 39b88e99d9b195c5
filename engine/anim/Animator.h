#pragma once
// An animation controller: named states, each playing one clip, one state at a time.
//
//   { "type": "Animator", "defaultState": "Idle", "speed": 1, "keepStateOnDisable": false,
//     "updateMode": "Normal",                      (or "UnscaledTime": runs while paused)
//     "states": [ { "name": "Idle",  "clip": "@Anim/Enemy_Idle" },
//                 { "name": "Clear", "clip": "@Anim/Player_Clear", "speed": 1.5,
//                   "loop": false, "next": "Idle" } ] }
//
// "loop" overrides the clip's wrap mode (true: loop, false: hold the last frame; absent: a
// Loop or PingPong clip loops, others hold). "next" is played when the state ends.
//
// Contracts:
// - Play(name) starts the state from its beginning, also when it is the current one. An
//   unknown name is logged once per name and changes nothing.
// - Enabling the animator plays defaultState, unless keepStateOnDisable is set and a state
//   was playing (it then resumes where it was), or Play() was called while it was off
//   (that state starts).
// - A disabled animator, or one on an inactive object, neither advances nor writes.
// - The end of a state: the first time its playhead reaches the clip's end (for a looping
//   state, each time a loop ends) onStateEnd is called with the state's name and
//   stateEnded() turns true (until the next Play). Clip events run before it.
// - Timing: see AnimationSystem.h.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinding.h"
#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A state's "loop" setting: unset (the clip decides), or forced on or off.
enum class LoopOverride { FromClip, Loop, Hold };

template <> struct FieldTraits<LoopOverride> {
    static const char* Kind() { return "bool or null"; }
    static bool Read(const PValue& v, LoopOverride& out, LoadContext& ctx);
    static void Copy(const LoopOverride& s, LoopOverride& d, CloneContext&) { d = s; }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1;
    LoopOverride loop = LoopOverride::FromClip;
    std::string next;
    static void Reflect(RecordBuilder<AnimatorState>& r);
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;   // unwrapped: 2.5 is the middle of the third loop
    float length = 0;           // seconds of the clip (at speed 1)
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1;
    bool keepStateOnDisable = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    std::function<void(const std::string& state)> onStateEnd;

    // Starts the state at `normalizedTime` (0 = its beginning).
    void Play(std::string_view state, float normalizedTime = 0);
    bool HasState(std::string_view state) const;
    bool IsInState(std::string_view state) const;
    // Empty when no state plays.
    const std::string& currentState() const;
    float normalizedTime() const;
    bool stateEnded() const { return ended_; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Animator>& t);

private:
    void PlayByName(const std::string& state);
    static void Tick(Behaviour* self, float gameDt, float realDt);
    void Advance(float dt);
    const AnimatorState* Current() const;
    int Find(std::string_view name) const;
    bool Loops(const AnimatorState& s) const;
    void EnterState(int index, float normalizedTime);

    int current_ = -1;
    double time_ = 0;          // seconds into the state, unwrapped
    bool fresh_ = false;       // started since the last sample
    bool ended_ = false;
    int generation_ = 0;       // bumped by every Play, so a callback's Play is noticed
    int pending_ = -1;         // played while off: starts at the next enable
    float pendingTime_ = 0;
    std::vector<ClipBinding> bindings_;
    std::set<std::string, std::less<>> warned_;
    AnimationPose pose_;
};
