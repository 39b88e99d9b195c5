/*
 * Offers gold and entry to the base room for a video, or a way past it. OnEnable numbers each
 * opening, and that number ties a video's answer to the opening that asked for it. EndEvent fills
 * in the gold text, and the two click handlers either enter the room or go on to the next stage.
 */
#include "meta/UIBaseUnlockPopup.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/BaseRoomManager.h"
#include "meta/KavoManager.h"

#include <string>

void UIBaseUnlockPopup::Reflect(TypeBuilder<UIBaseUnlockPopup>& t) {
    t.Field("rewardGold", &UIBaseUnlockPopup::rewardGold);
    t.Field("doubleBtn", &UIBaseUnlockPopup::doubleBtn);
    t.Field("videoIcon", &UIBaseUnlockPopup::videoIcon);
    t.Method("EndEvent", &UIBaseUnlockPopup::EndEvent);
    t.Method("PlayUnLockMode_OnClick", &UIBaseUnlockPopup::PlayUnLockMode_OnClick);
    t.Method("Close_OnClick", &UIBaseUnlockPopup::Close_OnClick);
}

void UIBaseUnlockPopup::OnEnable() {
    ++opening_;
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("mission_mfzs", doubleBtn.get(), videoIcon.get());
}

void UIBaseUnlockPopup::EndEvent(int) {
    if (Text* gold = rewardGold.get()) gold->text = std::to_string(BaseRoomManager::instance()->UnlockRvRewardGold());
}

void UIBaseUnlockPopup::PlayUnLockMode_OnClick() {
    KavoManager* k = KavoManager::instance.get();
    // grantedOpening_ starts at -1 and openings count from 1, so a new opening is never taken for
    // a paid one.
    if (!k || grantedOpening_ == opening_ || StageManager::instance()->isLoading) return;
    Ref<UIBaseUnlockPopup> self(this);
    const int at = opening_;
    k->OnShowAd("mission_mfzs", [self, at] {
        UIBaseUnlockPopup* me = self.get();
        // The answer can come late. If opening 1 asked and the popup has since been opened again,
        // opening_ is 2 and the answer for 1 pays nothing.
        if (!me || me->opening_ != at || me->grantedOpening_ == at || !me->gameObject()->activeInHierarchy()) return;
        // Marked before paying, so a repeated answer for this opening cannot add the gold twice.
        me->grantedOpening_ = at;
        BaseRoomManager* base = BaseRoomManager::instance();
        UserDataManager::instance()->AddGoldDrop(base->UnlockRvRewardGold());
        base->Enter(0);
    });
}

void UIBaseUnlockPopup::Close_OnClick() {
    if (StageManager::instance()->isLoading) return;
    if (UserDataManager::instance()->RvStepTest_Case() == 1) {
        BaseRoomManager::instance()->Enter(0);
        return;
    }
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->OffGameResult();
    StageManager::instance()->NextStage(false);
    gameObject()->SetActive(false);
}
