#pragma once
// The challenge popup: this set's prize and the next set's, the share cleared, a cell per
// stage of the set (at most five), and, once every stage is cleared, the button that pays
// the prize and draws the next set.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Image;
class Item_ChallengeStage;
class Text;

class UIChallengeModePopup : public Behaviour {
public:
    void SetInfo();
    void RewardGet_OnClick();
    void Close_OnClick();

    // The prize pictures by item type ("" for none).
    static std::string RewardPicture(ItemType itemType);
    static std::string NextRewardPicture(ItemType itemType);
    // The share of the set cleared, 0..1 (0 for an empty set).
    static float ClearShare();

    const std::vector<Ref<Item_ChallengeStage>>& ChallengeStages() const { return challengeStages; }

    // Scene references.
    Ref<Image> image_Reward, image_RewardNext;
    Ref<Image> image_RewardGauge;
    Ref<Text> text_RewardGauge;
    Ref<GameObject> rewardGauge;
    Ref<GameObject> btn_GetReward;
    Ref<Transform> tr_content;
    Ref<GameObject> item_ChallengeStage;
    Ref<GameObject> getRewardEffect;

    // Run time.
    std::vector<Ref<Item_ChallengeStage>> challengeStages;
    std::vector<int> stageIndexs;
    ItemType itemType = ItemType::None;
    int itemId = 0;
    bool isGetGold = false;
    int challengeNo = 0;

    static constexpr int kMaxCells = 5;

    void Awake() override;
    static void Reflect(TypeBuilder<UIChallengeModePopup>& t);
};
