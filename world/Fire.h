#pragma once
// A burning hazard (a trigger tagged "Fire"): it burns persons who enter it (Person) until
// enough liquid has poured onto it. Each liquid particle that enters takes decreaseHpValue
// from its hit points; 0.1 s after they reach 0 the fire is off for good: its flames stop
// emitting (the particles already out burn away) and fireOffEffect (smoke) shows.
//
// Lifecycle: burning (hp > 0) -> going out (0.1 s, still burning) -> off (isFireOff, final).
//
// A liquid particle wears a trigger ring for the characters beside its solid body; only the
// body counts here, so that every particle counts once.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Fire : public Behaviour {
public:
    static constexpr float GoOutDelay = 0.1f;

    // Set in the fire file.
    Ref<GameObject> fireOnEffect;  // flames: their particle systems stop emitting when it goes out
    Ref<GameObject> fireOffEffect; // smoke: shown once it is out
    float maxHp = 3;
    float decreaseHpValue = 1; // per liquid particle

    // Run time.
    float hp = 0;
    bool isFireOff = false;

    bool IsFireOff() const { return isFireOff; }

    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Fire>& t);

private:
    Routine GoOut();
};
