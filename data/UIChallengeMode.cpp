/*
 * Fills the challenge panel from the player's saved progress and the challenge's prize lists, and
 * turns its taps into opening the popup or asking for an unlock ad. SetModeInfo redraws the whole
 * panel, so a rewarded ad saves the unlock first and then calls it. The popup is filled separately
 * through its own SetInfo; the panel borrows its static picture and share functions, so both show
 * the same prize and percentage.
 */
#include "data/UIChallengeMode.h"

#include "core/ModeManager.h"
#include "data/UIChallengeModePopup.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/AppLovinManager.h"

#include <fmt/format.h>

void UIChallengeMode::Reflect(TypeBuilder<UIChallengeMode>& t) {
    t.Field("image_Reward", &UIChallengeMode::image_Reward);
    t.Field("image_RewardLocked", &UIChallengeMode::image_RewardLocked);
    t.Field("image_RewardGauge", &UIChallengeMode::image_RewardGauge);
    t.Field("text_RewardGauge", &UIChallengeMode::text_RewardGauge);
    t.Field("locked", &UIChallengeMode::locked);
    t.Field("uiChallengeModePopup", &UIChallengeMode::uiChallengeModePopup);
    t.Method("Play_OnClick", &UIChallengeMode::Play_OnClick);
    t.Method("UnLockModeAds_OnClick", &UIChallengeMode::UnLockModeAds_OnClick);
}

namespace {
// An empty path or a sprite that does not load leaves the picture already shown.
void SetPicture(const Ref<Image>& image, const std::string& path) {
    if (path.empty()) return;
    if (Image* i = image.get())
        if (auto sprite = Resources::Load<Sprite>(path)) i->sprite = sprite;
}
} // namespace

UIChallengeModePopup* UIChallengeMode::UiChallengeModePopup() const { return uiChallengeModePopup.get(); }

void UIChallengeMode::SetModeInfo() {
    isChallengeUnLockAdsClick = false;
    UserDataManager* user = UserDataManager::instance();
    const ChallengeModeInfo& info = ModeManager::instance()->GetChallengeModeInfo();
    // The reward type number counts from 1 and the list from 0, so number 1 reads entry 0. Number
    // 0 would give -1, which becomes a huge size_t, so the single bound check below rejects both
    // ends.
    const size_t r = static_cast<size_t>(user->ChallengeRewardTypeNo() - 1);
    if (r < info.rewardType.size()) {
        const std::string picture = UIChallengeModePopup::RewardPicture(info.rewardType[r]);
        SetPicture(image_Reward, picture);
        SetPicture(image_RewardLocked, picture);
    } else {
        Log::Errorf("UIChallengeMode: no prize for reward type {} (the challenge lists {})", user->ChallengeRewardTypeNo(),
                    info.rewardType.size());
    }
    isUnLock = user->GetUnLockMode(3) == 1;
    if (GameObject* cover = locked.get()) cover->SetActive(!isUnLock);
    stageIndexs = user->GetChallengeModeInfoList();
    const float share = UIChallengeModePopup::ClearShare();
    // The cast drops the fraction: 2 of 3 cleared shows 66%, while the gauge gets the unrounded
    // share.
    if (Text* t = text_RewardGauge.get()) t->text = fmt::format("{}%", static_cast<int>(share * 100.0f));
    if (Image* g = image_RewardGauge.get()) g->SetFillAmount(share);
}

void UIChallengeMode::Play_OnClick() {
    if (UserDataManager::instance()->GetUnLockMode(3) != 1) return;
    if (UIChallengeModePopup* popup = uiChallengeModePopup.get()) {
        popup->gameObject()->SetActive(true);
        popup->SetInfo();
    }
}

void UIChallengeMode::UnLockModeAds_OnClick() {
    if (isChallengeUnLockAdsClick) return;
    // Set before the ad is requested, so further taps are ignored while it runs. A result other
    // than 1 clears it in the callback; after a success SetModeInfo does.
    isChallengeUnLockAdsClick = true;
    Ref<UIChallengeMode> self(this);
    AppLovinManager::instance()->ShowRewardAd(AdsType::RvUnLockChallengeMode, [self](int result) {
        UIChallengeMode* panel = self.get();
        if (!panel) return;
        if (result == 1) {
            UserDataManager::instance()->SaveUnLockMode(3);
            panel->SetModeInfo();
        } else {
            panel->isChallengeUnLockAdsClick = false;
        }
    });
}

void UIChallengeMode::RefreshPopup() {
    if (UIChallengeModePopup* popup = uiChallengeModePopup.get()) popup->SetInfo();
}
