#pragma once
// Shown once, over the result of the clear that opened the home base: a video pays
// `unlockRvRewardGold` and opens the room; closing goes on with the next stage (or, in step
// experiment 1, opens the room without the gold).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class UIBaseUnlockPopup : public Behaviour {
public:
    void OnEnable() override;
    // Called by the popup's opening clip.
    void EndEvent(int value);
    void PlayUnLockMode_OnClick();
    void Close_OnClick();

    Ref<Text> rewardGold;
    Ref<GameObject> doubleBtn, videoIcon;

    static void Reflect(TypeBuilder<UIBaseUnlockPopup>& t);

private:
    int opening_ = 0;
    int grantedOpening_ = -1;
};
