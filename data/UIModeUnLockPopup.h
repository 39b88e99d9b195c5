#pragma once
// Offers the next mode for a rewarded ad after the offer stage of the current mode.
// The watch button shows only while a "mission_mfzs" ad is ready; closing goes back to
// the result buttons.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class UIModeUnLockPopup : public Behaviour {
public:
    void OnEnable() override;
    void PlayUnLockMode_OnClick();
    void Close_OnClick();
    // The mode this popup opens: the one after the mode being played.
    virtual int Mode() const;

    Ref<GameObject> doubleBtn, videoIcon;
    // Gold paid with the unlock (set in the scene).
    int rewardGold = 200;

    static void Reflect(TypeBuilder<UIModeUnLockPopup>& t);

private:
    // The reward of one opening is granted once, even if a late callback comes twice.
    int opening = 0;
    int grantedOpening = -1;
};
