#pragma once
// A person to rescue. For now it carries only what the stage rules and the fist read: the
// rescued and dead flags and whether it hangs from the hand; its own behaviour (falls,
// blasts, liquid, the catch and clear animations) comes with the rescue stages.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class Person : public Behaviour {
public:
    bool isRescue = false;
    bool isDie = false;
    bool isCatchHand = false;

    bool IsCatchHand() const { return isCatchHand; }
    void SetCatchHand(bool on) { isCatchHand = on; }
    // The clear animation (nothing yet).
    void AniClear() {}

    static void Reflect(TypeBuilder<Person>&) {}
};
