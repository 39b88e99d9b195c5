/*
 * Shows the current challenge set and pays its prize once the whole set is cleared. SetInfo reads
 * the saved progress and keeps the prize in itemType and itemId; RewardGet_OnClick pays from those
 * two fields, so SetInfo has to run before the button is used. Paying ends by saving that the
 * set's prize was taken, but does not redraw: the popup shows the old set until SetInfo is called
 * again.
 */
#include "data/UIChallengeModePopup.h"

#include "core/ModeManager.h"
#include "core/UIManager.h"
#include "data/Item_ChallengeStage.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

void UIChallengeModePopup::Reflect(TypeBuilder<UIChallengeModePopup>& t) {
    t.Field("image_Reward", &UIChallengeModePopup::image_Reward);
    t.Field("image_RewardNext", &UIChallengeModePopup::image_RewardNext);
    t.Field("image_RewardGauge", &UIChallengeModePopup::image_RewardGauge);
    t.Field("text_RewardGauge", &UIChallengeModePopup::text_RewardGauge);
    t.Field("rewardGauge", &UIChallengeModePopup::rewardGauge);
    t.Field("btn_GetReward", &UIChallengeModePopup::btn_GetReward);
    t.Field("tr_content", &UIChallengeModePopup::tr_content);
    t.Field("item_ChallengeStage", &UIChallengeModePopup::item_ChallengeStage);
    t.Field("getRewardEffect", &UIChallengeModePopup::getRewardEffect);
    t.Method("RewardGet_OnClick", &UIChallengeModePopup::RewardGet_OnClick);
    t.Method("Close_OnClick", &UIChallengeModePopup::Close_OnClick);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void SetPicture(const Ref<Image>& image, const std::string& path) {
    if (path.empty()) return;
    if (Image* i = image.get())
        if (auto sprite = Resources::Load<Sprite>(path)) i->sprite = sprite;
}
} // namespace

std::string UIChallengeModePopup::RewardPicture(ItemType itemType) {
    switch (itemType) {
    case ItemType::Ch: return "Image/ChallengeReward/Player_14";
    case ItemType::Punch: return "Image/ChallengeReward/Missile_08";
    case ItemType::Gold: return "Image/ChallengeReward/Dollars_01";
    default: return "";
    }
}

// Follows the prize order Ch, Punch, Gold by returning the picture RewardPicture gives for the
// following type: Ch yields the Punch picture and Punch the Gold one. Gold is followed by Gold
// again.
std::string UIChallengeModePopup::NextRewardPicture(ItemType itemType) {
    switch (itemType) {
    case ItemType::Ch: return "Image/ChallengeReward/Missile_08";
    case ItemType::Punch:
    case ItemType::Gold: return "Image/ChallengeReward/Dollars_01";
    default: return "";
    }
}

float UIChallengeModePopup::ClearShare() {
    UserDataManager* user = UserDataManager::instance();
    const size_t stages = user->GetChallengeModeInfoList().size();
    // A set without stages counts as untouched, not as 0 / 0.
    if (stages == 0) return 0.0f;
    // Both counts become floats before the division; as integers, 2 of 5 would give 0 instead of
    // 0.4.
    return static_cast<float>(user->ChallengeModeClearCount()) / static_cast<float>(stages);
}

void UIChallengeModePopup::Awake() { Show(getRewardEffect, false); }

// Rebuilds everything from the saved data, so it can be called repeatedly on an open popup.
// Clearing isGetGold also makes a gold prize payable again.
void UIChallengeModePopup::SetInfo() {
    UserDataManager* user = UserDataManager::instance();
    const ChallengeModeInfo& info = ModeManager::instance()->GetChallengeModeInfo();
    isGetGold = false;
    challengeNo = user->ChallengeRewardTypeNo() - 1;
    // A challengeNo of -1 turns into a huge size_t here, so the checks below also catch a number
    // under the list's start. The prize then becomes None with id 0, which has no picture and pays
    // nothing.
    const size_t r = static_cast<size_t>(challengeNo);
    itemType = r < info.rewardType.size() ? info.rewardType[r] : ItemType::None;
    itemId = r < info.rewardId.size() ? info.rewardId[r] : 0;
    SetPicture(image_Reward, RewardPicture(itemType));
    SetPicture(image_RewardNext, NextRewardPicture(itemType));

    stageIndexs = user->GetChallengeModeInfoList();
    const float share = ClearShare();
    if (Text* t = text_RewardGauge.get()) t->text = fmt::format("{}%", static_cast<int>(share * 100.0f));
    if (Image* g = image_RewardGauge.get()) g->SetFillAmount(share);
    // An empty set has nothing to clear, so it has no prize to take either.
    const bool done = !stageIndexs.empty() && user->ChallengeModeClearCount() >= static_cast<int>(stageIndexs.size());
    Show(rewardGauge, !done);
    Show(btn_GetReward, done);

    // The cells are made once and reused; a set that holds fewer stages hides the spare ones.
    const size_t wanted = std::min(stageIndexs.size(), static_cast<size_t>(kMaxCells));
    Transform* content = tr_content.get();
    GameObject* templ = item_ChallengeStage.get();
    // Only the shortfall is cloned: going from 3 stages to 5 adds two cells. A clone without the
    // cell component ends the loop, because the list would not grow and the condition would stay
    // true forever.
    while (challengeStages.size() < wanted && content && templ) {
        GameObject* go = Prefab::Clone(templ, content);
        Item_ChallengeStage* cell = go ? go->GetComponent<Item_ChallengeStage>() : nullptr;
        if (!cell) break;
        go->transform()->SetLocalScale(Vector3(1));
        challengeStages.emplace_back(cell);
    }
    for (size_t k = 0; k < challengeStages.size(); ++k) {
        Item_ChallengeStage* cell = challengeStages[k].get();
        if (!cell) continue;
        cell->gameObject()->SetActive(k < wanted);
        // The cell gets its 1-based place in the set and the stage number stored there. The k <
        // wanted test also keeps spare cells from reading past the end of stageIndexs.
        if (k < wanted) cell->SetInfo(static_cast<int>(k) + 1, stageIndexs[k]);
    }
}

void UIChallengeModePopup::RewardGet_OnClick() {
    UserDataManager* user = UserDataManager::instance();
    switch (itemType) {
    case ItemType::Gold: {
        // A second tap on a gold prize leaves the method altogether, so it skips the effect and
        // the save below as well as the coins.
        if (isGetGold) return;
        isGetGold = true;
        const Vector3 from = btn_GetReward ? btn_GetReward->transform()->position() : transform()->position();
        // Ten coins that together pay exactly the prize: the first also carries the remainder.
        for (int i = 0; i < 10; ++i) {
            const Vector3 to = from + Vector3(Random::Range(-1.5f, 1.5f), Random::Range(-1.5f, 1.5f), 0.0f);
            // For a prize of 105, the first coin carries 10 + 5 = 15 and the other nine 10 each,
            // 105 in total. Under 10, the first coin carries the whole prize and the others 0.
            const int amount = itemId / 10 + (i == 0 ? itemId % 10 : 0);
            UIManager::instance()->DropItem(ItemType::Gold, from, to, amount, i, true);
        }
        break;
    }
    case ItemType::Punch:
        user->AddPunch(itemId);
        // The new punch is put on at once, but only if it is not already worn and AddPunch really
        // left it in the player's possession.
        if (user->EquipPunchId() != itemId && user->IsHavePunch(itemId)) user->EquipItem(ItemType::Punch, itemId);
        break;
    case ItemType::Ch:
        user->AddCharacter(itemId);
        user->RemoveInvenNoti(ItemType::Ch, itemId);
        if (user->EquipChId() != itemId && user->IsHaveCh(itemId)) user->EquipItem(ItemType::Ch, itemId);
        break;
    default: break;
    }
    if (GameObject* effect = getRewardEffect.get()) {
        // An effect still on from an earlier prize is switched off first, so that it goes through
        // a fresh activation.
        if (effect->activeSelf()) effect->SetActive(false);
        effect->SetActive(true);
    }
    user->SaveChallengGetRewad(user->ChallengeRewardTypeNo());
}

void UIChallengeModePopup::Close_OnClick() {
    Show(getRewardEffect, false);
    gameObject()->SetActive(false);
}
