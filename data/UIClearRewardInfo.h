#pragma once
// The clear reward panel: the reward bar's step for this clear and, when the bar is full,
// the item it has won (a character, a punch or a home-base sub object). The result screen
// starts it (SetInfo) and gets control back through UIPlay::SetClickClearUI(true, false)
// on every path: a partly filled bar only saves its step and shows nothing; a full bar
// records the item as completed before the panel shows it, then reveals it at the end of
// the panel's clip ("UI_Result_NewCharacter_Get_01" calls EndEvent). The "box_mfzs" ad
// grants it; declining leaves it completed but not owned, for the shop to sell.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Animation;
class Image;

class UIClearRewardInfo : public Behaviour {
public:
    void SetInfo();
    void EndEvent(int value);
    void GetAds_OnClick();
    void NoThanks_OnClick();

    // Scene references.
    Ref<Animation> m_Ani;
    Ref<GameObject> m_Ch, m_Punch, m_BaseSubItem;
    Ref<Image> image_Ch, image_ChBg, image_Punch, image_PunchBg, image_BaseSubItem, image_BaseSubItemBg;
    std::vector<Ref<GameObject>> m_Steps;
    Ref<GameObject> doubleBtn, videoIcon;

    // Run time: the item row shown (its reward-table index, 0 when none) and the step reached.
    int rewardIndex = 0;
    ItemType rewardType = ItemType::None;
    int rewardId = 0;
    int step = 0;

    static constexpr const char* kRevealClip = "UI_Result_NewCharacter_Get_01";

    static void Reflect(TypeBuilder<UIClearRewardInfo>& t);

private:
    Routine StepRoutine(int reached, int length);
    void GrantItem();
    void ClearPictures();
    void HandBack();
    void Hide();
    // A reward of this opening was granted already (a late second callback grants nothing).
    bool granted = false;
    int opening = 0;
};
