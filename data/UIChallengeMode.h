#pragma once
// The challenge panel of the mode list: the prize of the current set, the share of the set
// cleared, and the lock (normally open: every load unlocks the challenge). A tap opens the
// challenge popup (UIChallengeModePopup) with the set's stages.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Image;
class Text;
class UIChallengeModePopup;

class UIChallengeMode : public Behaviour {
public:
    void SetModeInfo();
    void Play_OnClick();
    // The lock cover: unlock the challenge for a rewarded ad.
    void UnLockModeAds_OnClick();
    void RefreshPopup();

    UIChallengeModePopup* UiChallengeModePopup() const;

    // Scene references.
    Ref<Image> image_Reward, image_RewardLocked;
    Ref<Image> image_RewardGauge;
    Ref<Text> text_RewardGauge;
    Ref<GameObject> locked;
    Ref<UIChallengeModePopup> uiChallengeModePopup;

    // Run time.
    bool isChallengeUnLockAdsClick = false;
    bool isUnLock = false;
    std::vector<int> stageIndexs;

    static void Reflect(TypeBuilder<UIChallengeMode>& t);
};
