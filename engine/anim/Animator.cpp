/*
 * Plays one clip state at a time on a game object. Play and OnEnable choose a state and EnterState
 * resets the playhead; from then on Tick leads to Advance, which moves the time, writes the pose,
 * fires clip events and, at the end of the clip, calls onStateEnd and goes on to the state's
 * `next`. Those callbacks may call Play themselves, so a generation counter tells Advance that its
 * state was replaced.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEps = 1e-5;
}

bool FieldTraits<LoopOverride>::Read(const PValue& v, LoopOverride& out, LoadContext& ctx) {
    if (v.IsNull()) out = LoopOverride::FromClip;
    else if (v.IsBool()) out = v.boolean ? LoopOverride::Loop : LoopOverride::Hold;
    else return ctx.Error("expected true, false or null, got " + v.Describe());
    return true;
}

void AnimatorState::Reflect(RecordBuilder<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name);
    r.Field("clip", &AnimatorState::clip);
    r.Field("speed", &AnimatorState::speed);
    r.Field("loop", &AnimatorState::loop);
    r.Field("next", &AnimatorState::next);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states);
    t.Field("defaultState", &Animator::defaultState);
    t.Field("speed", &Animator::speed);
    t.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    t.Field("updateMode", &Animator::updateMode);
    t.Method("Play", &Animator::PlayByName);
}

Animator::Animator() { AnimationSystem::Instance().Register(this, &Animator::Tick); }

Animator::~Animator() { AnimationSystem::Instance().Unregister(this); }

int Animator::Find(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const AnimatorState* Animator::Current() const {
    // Covers both -1, meaning no state, and an index left too large after states got shorter.
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) return nullptr;
    return &states[static_cast<size_t>(current_)];
}

bool Animator::Loops(const AnimatorState& s) const {
    // A clip of zero length never loops, which keeps Advance from dividing by zero when it counts
    // passes.
    if (!s.clip || s.clip->length <= 0) return false;
    if (s.loop == LoopOverride::FromClip) return s.clip->isLooping();
    return s.loop == LoopOverride::Loop;
}

bool Animator::HasState(std::string_view state) const { return Find(state) >= 0; }

bool Animator::IsInState(std::string_view state) const {
    const AnimatorState* s = Current();
    return s && s->name == state;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    const AnimatorState* s = Current();
    return s ? s->name : none;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return 0;
    if (s->clip->length <= 0) return ended_ ? 1.0f : 0.0f;
    // Not wrapped: 5 s into a looping 2 s clip gives 2.5.
    return static_cast<float>(time_ / s->clip->length);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    AnimatorStateInfo info;
    if (const AnimatorState* s = Current()) {
        info.name = s->name;
        info.normalizedTime = normalizedTime();
        info.length = s->clip ? s->clip->length : 0;
        info.loop = Loops(*s);
    }
    return info;
}

void Animator::PlayByName(const std::string& state) { Play(state); }

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = Find(state);
    if (index < 0) {
        if (warned_.insert(std::string(state)).second)
            Log::Warningf("Animator on '{}': no state '{}'", gameObject()->name, state);
        return;
    }
    if (!isActiveAndEnabled()) {
        // Held until OnEnable, which enters this state ahead of the default one; a later request
        // replaces it.
        pending_ = index;
        pendingTime_ = normalizedTime;
        return;
    }
    EnterState(index, normalizedTime);
}

void Animator::EnterState(int index, float normalizedTime) {
    current_ = index;
    const AnimatorState& s = states[static_cast<size_t>(index)];
    time_ = s.clip ? static_cast<double>(normalizedTime) * s.clip->length : 0.0;
    // Makes the next Advance sample exactly at the start time instead of adding a frame's time
    // first.
    fresh_ = true;
    ended_ = false;
    // Changes even when the same state is entered again, so a restart from a callback also stops
    // the Advance that is still running.
    ++generation_;
    if (bindings_.size() < states.size()) bindings_.resize(states.size());
}

// Order of choice: a state requested while inactive, then the kept state with its playhead, then
// defaultState, or the first state when no default is named.
void Animator::OnEnable() {
    if (pending_ >= 0 && pending_ < static_cast<int>(states.size())) {
        int p = pending_;
        pending_ = -1;
        EnterState(p, pendingTime_);
        return;
    }
    if (keepStateOnDisable && Current()) return;
    if (states.empty()) return;
    if (defaultState.empty()) {
        EnterState(0, 0);
        return;
    }
    int index = Find(defaultState);
    if (index >= 0) EnterState(index, 0);
    else if (warned_.insert(defaultState).second)
        Log::Warningf("Animator on '{}': default state '{}' is not one of its states", gameObject()->name, defaultState);
}

void Animator::OnDisable() {
    pending_ = -1;
    // Without a current state, the next OnEnable falls through to the default state.
    if (!keepStateOnDisable) current_ = -1;
}

void Animator::Tick(Behaviour* self, float gameDt, float realDt) {
    auto* a = static_cast<Animator*>(self);
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? realDt : gameDt);
}

void Animator::Advance(float dt) {
    const AnimatorState* s = Current();
    if (!s || !s->clip) return;
    std::shared_ptr<AnimationClip> clip = s->clip; // kept alive through the callbacks below
    const double L = clip->length;
    const bool loop = Loops(*s);
    const WrapMode mode = loop ? (clip->wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop) : WrapMode::ClampForever;
    const bool atStart = fresh_;
    const double from = time_;
    double to = from;
    if (fresh_) fresh_ = false;
    else to = from + static_cast<double>(dt) * speed * s->speed;
    // Only the lower end is limited here; past the end time_ keeps growing, and the clamp on local
    // holds the last pose.
    if (!loop) to = std::max(0.0, to);
    time_ = to;

    bool endedNow = false;
    // A clip that does not loop ends once per entry, thanks to ended_. A looping one ends when a
    // forward step completes a pass: with L = 1, going from 0.98 to 0.999995 counts, as kEps lifts
    // it past 1, and the next frame's from gets the same lift, so the pass is not counted twice.
    if (!loop) endedNow = !ended_ && to >= L - kEps;
    else if (to > from) endedNow = std::floor((to + kEps) / L) > std::floor((from + kEps) / L);

    if (bindings_.size() < states.size()) bindings_.resize(states.size());
    double local = loop ? AnimationClip::LocalTime(to, L, mode) : std::clamp(to, 0.0, L);
    pose_.Clear();
    bindings_[static_cast<size_t>(current_)].Sample(*clip, gameObject(), local, 1.0f, pose_, "Animator");
    pose_.Apply();

    // Callbacks may play another state, disable or destroy this animator: check after each.
    std::vector<const AnimationEvent*> events;
    clip->CollectEvents(from, to, atStart, mode, events);
    Ref<Animator> self(this);
    const int generation = generation_;
    // Copied because s points into states, which a callback may change.
    const std::string name = s->name, next = s->next;
    auto stillHere = [&] { return self && generation_ == generation; };
    for (const AnimationEvent* e : events) {
        if (!stillHere()) return;
        ClipBinding::Fire(gameObject(), *clip, *e);
    }
    if (!endedNow || !stillHere()) return;
    ended_ = true;
    if (onStateEnd) onStateEnd(name);
    // A successful Play inside onStateEnd changes the generation and so wins over next. Without
    // the enabled test, a disabled animator would queue next and enter it when enabled again. A
    // looping state that names a next leaves after one forward pass.
    if (!next.empty() && stillHere() && isActiveAndEnabled()) Play(next);
}
