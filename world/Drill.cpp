/*
 * Switches the emission of a drill's particle systems in timed bursts. The systems are gathered on
 * the first enable; OnEffect then sets them together, and `isOff` keeps a second switch-off
 * routine from starting while one waits.
 */
#include "world/Drill.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

void Drill::Reflect(TypeBuilder<Drill>& t) { t.Field("effect", &Drill::effect); }

void Drill::OnEnable() {
    // A pending switch-off died with the deactivation.
    isOff = false;
    if (collected_) return;
    collected_ = true;
    if (GameObject* e = effect.get())
        for (ParticleSystem* ps : e->GetComponentsInChildren<ParticleSystem>(true)) particles.emplace_back(ps);
    SetEmission(false);
}

void Drill::SetEmission(bool on) {
    for (const Ref<ParticleSystem>& ref : particles)
        if (ParticleSystem* ps = ref.get()) ps->emission.enabled = on;
}

bool Drill::IsEmitting() const {
    for (const Ref<ParticleSystem>& ref : particles)
        if (const ParticleSystem* ps = ref.get(); ps && ps->emission.enabled && ps->isPlaying()) return true;
    return false;
}

void Drill::OnEffect(bool enable) {
    SetEmission(enable);
    // With "on" calls at 0 s and 0.06 s, the one routine still switches off at 0.1 s.
    if (enable && !isOff) StartCoroutine(OffAfter());
}

Routine Drill::OffAfter() {
    isOff = true;
    co_await WaitForSeconds(BurstTime);
    SetEmission(false);
    isOff = false;
}
