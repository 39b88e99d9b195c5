/*
 * Keeps the list of animated behaviours and, in the render phase, updates the tweens and then
 * ticks the listed behaviours that are alive and enabled. Registering appends to the list;
 * unregistering only blanks an entry, and the blanks are removed once the loop is over.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"

#include <algorithm>

AnimationSystem& AnimationSystem::Instance() {
    // Never freed: components that outlive the scene at exit still unregister safely.
    static AnimationSystem* system = [] {
        auto* s = new AnimationSystem();
        Scene::Current().AddSystem(s);
        return s;
    }();
    return *system;
}

void AnimationSystem::Register(Behaviour* b, TickFn tick) { entries_.push_back({b, tick}); }

void AnimationSystem::Unregister(Behaviour* b) {
    for (Entry& e : entries_)
        if (e.behaviour == b) {
            // Blanked rather than erased because a tick may destroy a behaviour: erasing would
            // shift later entries under the loop's index, and one would be skipped.
            e.behaviour = nullptr;
            holes_ = true;
        }
}

void AnimationSystem::OnRender() {
    float gameDt = Time::deltaTime();
    float realDt = Time::unscaledDeltaTime();
    Tween::UpdateAll(gameDt, realDt);
    // Index loop: clips' events may create animated objects (appended, run from next frame).
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = entries_[i].behaviour;
        if (!b || !Object::IsAlive(b->GetInstanceID(), b) || !b->isActiveAndEnabled()) continue;
        entries_[i].tick(b, gameDt, realDt);
    }
    if (holes_) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.behaviour; }),
                       entries_.end());
        holes_ = false;
    }
}
