#pragma once
// Fades and locks a whole subtree: every graphic below is drawn with `alpha` (multiplied
// through nested groups), its selectables are not interactable when `interactable` is off
// anywhere above, and its graphics take no pointer when `blocksRaycasts` is off (the pointer
// reaches what is behind them).
//
// Fields: "alpha", "interactable", "blocksRaycasts".
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;
class Transform;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { AddKind(KindCanvasGroup); }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined effect of every enabled group at or above `t`.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const Transform* t);

    static void Reflect(TypeBuilder<CanvasGroup>& t);
};
