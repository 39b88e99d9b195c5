/*
 * Plays clips by name on one object and mixes those that run together. Each clip gets a state
 * holding its playhead, weight and fade, and the play, fade and stop calls only edit those states.
 * The work happens in Advance, reached through the Tick callback that the constructor registers
 * with AnimationSystem: it moves each enabled state, samples its clip into the shared pose,
 * applies the pose once, and then stops finished states and fires events. Clips set in the public
 * fields become states lazily through SyncStates, so lookups by name go through GetState.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

namespace {
// A playhead this close to either end of a clip counts as having reached it: 0.499995 ends a 0.5 s
// clip.
constexpr double kEps = 1e-5;
}

// ---- AnimationState ---------------------------------------------------------------------

float AnimationState::normalizedTime() const {
    float L = length();
    return L > 0 ? static_cast<float>(time_ / L) : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { time_ = static_cast<double>(t) * length(); }

// Only the change from off to on marks the state fresh, so setting it on again while it plays does
// not cost it a frame. The time is kept, unlike in StopState.
void AnimationState::SetEnabled(bool on) {
    if (on && !enabled_) fresh_ = true;
    enabled_ = on;
}

// The state's own mode wins, then the clip's, then Once. With Default on the state and Loop on the
// clip, the result is Loop.
WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (clip && clip->wrapMode != WrapMode::Default) return clip->wrapMode;
    return WrapMode::Once;
}

// ---- Animation ----------------------------------------------------------------------------

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clip", &Animation::clip);
    t.Field("clips", &Animation::clips);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Field("unscaledTime", &Animation::unscaledTime);
    t.Method("Play", &Animation::PlayByName);
    t.Method("Stop", &Animation::StopAll);
}

Animation::Animation() { AnimationSystem::Instance().Register(this, &Animation::Tick); }

Animation::~Animation() { AnimationSystem::Instance().Unregister(this); }

// `clip` and `clips` are plain fields that code may set at any time: every clip in them
// gets a state the next time states are looked at.
void Animation::SyncStates() {
    // Clips are matched by pointer, not by name. Rejected ones count as known too, or a name clash
    // would be logged again at each sync.
    auto known = [&](const std::shared_ptr<AnimationClip>& c) {
        return std::any_of(states_.begin(), states_.end(), [&](auto& s) { return s->clip == c; }) ||
               std::find(rejected_.begin(), rejected_.end(), c.get()) != rejected_.end();
    };
    for (auto& c : clips)
        if (c && !known(c)) AddClip(c);
    if (clip && !known(clip)) AddClip(clip);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) return;
    if (name.empty()) name = c->name;
    for (auto& s : states_)
        if (s->name == name) {
            // Adding the same clip twice under one name is a silent no-op; only a different clip
            // under a taken name is rejected.
            if (s->clip != c) {
                rejected_.push_back(c.get());
                Log::Warningf("Animation on '{}': two clips are named '{}'; the second is ignored", gameObject()->name, name);
            }
            return;
        }
    auto s = std::make_unique<AnimationState>();
    s->name = std::move(name);
    s->clip = std::move(c);
    states_.push_back(std::move(s));
}

int Animation::GetClipCount() const { return static_cast<int>(states_.size()); }

AnimationState* Animation::GetState(std::string_view name) {
    SyncStates();
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

bool Animation::Warn(std::string_view name) {
    if (warned_.insert(std::string(name)).second)
        Log::Warningf("Animation on '{}': no clip named '{}'", gameObject()->name, name);
    return false;
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = GetState(name)) return *s;
    Warn(name);
    // Reset on each miss, so that settings written to the dummy after one unknown name do not show
    // up after the next.
    dummy_ = AnimationState();
    return dummy_;
}

void Animation::StartState(AnimationState& s) {
    s.enabled_ = true;
    s.fresh_ = true;
    s.weight = 1;
    s.fadeTarget_ = 1;
    s.fadeRate_ = 0;
    // A reversed state at time 0 would end on its first frame, so it starts at the end: speed -1
    // on a 2 s clip begins at 2. A time set beforehand is kept.
    if (s.speed < 0 && s.time_ <= 0) s.time_ = s.length();
}

// Besides rewinding, this drops any fade in progress, so that a state stopped halfway through a
// cross-fade comes back at full weight.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.fresh_ = false;
    s.time_ = 0;
    s.weight = 1;
    s.fadeTarget_ = 1;
    s.fadeRate_ = 0;
}

bool Animation::Play() {
    if (!clip) return false;
    SyncStates();
    for (auto& s : states_)
        if (s->clip == clip) return Play(s->name);
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) return Warn(name);
    for (auto& s : states_)
        if (s.get() != target && s->enabled_) StopState(*s);
    // A target that is already playing keeps its time and only loses its fade, so calling Play
    // each frame does not restart it.
    if (!target->enabled_) {
        StartState(*target);
    } else {
        target->weight = 1;
        target->fadeTarget_ = 1;
        target->fadeRate_ = 0;
    }
    return true;
}

void Animation::PlayByName(const std::string& name) {
    if (name.empty()) Play();
    else Play(name);
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    AnimationState* target = GetState(name);
    if (!target) {
        Warn(name);
        return;
    }
    // Weight per second over a full 0 to 1 range. With a fadeLength of 0.5 the rate is 2, so a
    // state already down to weight 0.5 is gone after 0.25 s.
    float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fadeTarget_ = 0;
        s->fadeRate_ = rate;
    }
    // StartState sets the weight to 1, so the zero has to come after it. A target that is already
    // playing, perhaps fading out, turns round from its current weight without a jump.
    if (!target->enabled_) {
        StartState(*target);
        target->weight = 0;
    }
    target->fadeTarget_ = 1;
    target->fadeRate_ = target->weight < 1 ? rate : 0;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::IsPlaying(std::string_view name) const {
    for (auto& s : states_)
        if (s->name == name) return s->enabled_;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](auto& s) { return s->enabled_; });
}

void Animation::Awake() { SyncStates(); }

void Animation::OnEnable() {
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Tick(Behaviour* self, float gameDt, float realDt) {
    auto* a = static_cast<Animation*>(self);
    a->Advance(a->unscaledTime ? realDt : gameDt);
}

// One frame of playback. Stops and events wait until every state has been sampled, because both
// change state that the loop still reads.
void Animation::Advance(float dt) {
    struct Fired {
        std::shared_ptr<AnimationClip> clip;
        const AnimationEvent* event;
    };
    std::vector<Fired> fired;
    std::vector<AnimationState*> finished;
    std::vector<const AnimationEvent*> events;
    pose_.Clear();
    for (auto& owned : states_) {
        AnimationState& s = *owned;
        if (!s.enabled_ || !s.clip) continue;
        bool fadedOut = false;
        if (s.fadeRate_ > 0) {
            // The last step snaps: frame times summed in floats would otherwise leave a sliver.
            float step = s.fadeRate_ * dt;
            s.weight = std::fabs(s.fadeTarget_ - s.weight) <= step + 1e-4f ? s.fadeTarget_
                                                                           : Mathf::MoveTowards(s.weight, s.fadeTarget_, step);
            // Reaching a target of 0 stops the state below; reaching 1 just ends the fade.
            if (s.weight == s.fadeTarget_) {
                s.fadeRate_ = 0;
                fadedOut = s.fadeTarget_ <= 0;
            }
        }
        const double L = s.clip->length;
        const WrapMode mode = s.effectiveWrapMode();
        // A clip of zero length is clamped whatever its mode, as it has no period to wrap by.
        const bool clamp = (mode != WrapMode::Loop && mode != WrapMode::PingPong) || L <= 0;
        const bool atStart = s.fresh_;
        const double from = s.time_;
        double to = from;
        // The first frame after a start samples the starting time itself and ignores dt, so that
        // the first pose and the events at that time are not skipped.
        if (s.fresh_) s.fresh_ = false;
        else to = from + static_cast<double>(dt) * s.speed;
        bool ends = false;
        if (clamp) {
            bool pastEnd = s.speed > 0 && to >= L - kEps;
            bool pastStart = s.speed < 0 && to <= kEps;
            // The clamp also catches a time set by hand outside the clip: 3 on a 2 s clip becomes
            // 2.
            to = std::clamp(pastEnd ? L : pastStart ? 0.0 : to, 0.0, std::max(L, 0.0));
            ends = mode == WrapMode::Once && (pastEnd || pastStart);
        }
        s.time_ = to;
        // For Loop and PingPong the stored time keeps growing, and only the sampled time is
        // wrapped.
        double local = clamp ? to : AnimationClip::LocalTime(to, L, mode);
        s.binding_.Sample(*s.clip, gameObject(), local, s.weight, pose_, "Animation");
        if (s.fadeTarget_ > 0) {
            events.clear();
            // Once is passed as ClampForever because the ending was handled above and the two
            // collect events alike.
            s.clip->CollectEvents(from, to, atStart, clamp ? WrapMode::ClampForever : mode, events);
            for (const AnimationEvent* e : events) fired.push_back({s.clip, e});
        }
        if (ends || fadedOut) finished.push_back(&s);
    }
    pose_.Apply();
    // Must follow Apply: the last pose is already on the object when the state's time goes back to
    // 0.
    for (AnimationState* s : finished) StopState(*s);
    // An event may call code that destroys this component, so the reference is tested before each
    // one. Each entry also shares ownership of its clip, which keeps the event pointer valid if a
    // handler drops the clip.
    Ref<Animation> self(this);
    for (const Fired& f : fired) {
        if (!self) return;
        ClipBinding::Fire(gameObject(), *f.clip, *f.event);
    }
}
