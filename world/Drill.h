#pragma once
// The digging particles of a drill (on the drill weapon resources). The digging itself is the
// fist's repeat stamp (Punch); this only shows it: OnEffect(true) when the drill enters
// breakable ground, OnEffect(false) when it leaves through the ground's rim, explodes or
// bounces off a shield.
//
// Every "on" is a burst of at least 0.1 s: the first starts a routine that turns the
// emission off 0.1 s later; "on" calls while that routine waits only turn the emission on
// again. So the particles never stay on longer than 0.1 s after the last "on".
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class ParticleSystem;

class Drill : public Behaviour {
public:
    static constexpr float BurstTime = 0.1f;

    // Set in the weapon file.
    Ref<GameObject> effect; // holds the digging particle systems

    // Run time.
    std::vector<Ref<ParticleSystem>> particles; // collected once, at the first start-up
    bool isOff = false;                         // a switch-off routine is pending

    void OnEffect(bool enable);
    // Whether any collected system emits now.
    bool IsEmitting() const;

    void OnEnable() override;
    static void Reflect(TypeBuilder<Drill>& t);

private:
    void SetEmission(bool on);
    Routine OffAfter();
    bool collected_ = false;
};
