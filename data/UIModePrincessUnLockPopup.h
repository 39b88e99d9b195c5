#pragma once
// The mode-unlock offer of mode 2's offer stage: it opens mode 4 (the princess mode),
// never mode 3, for a rewarded ad.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class UIModePrincessUnLockPopup : public Behaviour {
public:
    void OnEnable() override;
    void PlayUnLockMode_OnClick();
    void Close_OnClick();
    // The mode this popup opens.
    int Mode() const;

    Ref<GameObject> doubleBtn, videoIcon;
    // Gold paid with the unlock (set in the scene).
    int rewardGold = 200;

    static void Reflect(TypeBuilder<UIModePrincessUnLockPopup>& t);

private:
    // The reward of one opening is granted once, even if a late callback comes twice.
    int opening = 0;
    int grantedOpening = -1;
};
