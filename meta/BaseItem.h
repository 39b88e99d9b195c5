#pragma once
// A furniture slot (main or sub object): its item appears with an effect, the pop of the
// item node's animation and `createEffect` shown, when the room's camera has flown to it
// after a purchase or a prize.
#include "meta/BaseObject.h"

class BaseItem : public BaseObject {
public:
    void Initialize(BaseItemType type, int index) override;
    // Stops a pop still under way (the item keeps its full size) and hides the effect.
    void Clear() override;
    // The pop and the effect; nothing without an effect.
    void CreateEffect();

    Ref<GameObject> createEffect;

    static void Reflect(TypeBuilder<BaseItem>& t);

private:
    Vector3 restScale_{1, 1, 1};
};
