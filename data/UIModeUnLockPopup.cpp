/*
 * Runs the rewarded-ad unlock offer: each activation gets a new opening number, and the ad
 * callback grants the mode and gold at most once for that number.
 */
#include "data/UIModeUnLockPopup.h"

#include "core/StageManager.h"
#include "data/ModeUnlockFlow.h"
#include "engine/scene/GameObject.h"
#include "meta/KavoManager.h"

void UIModeUnLockPopup::Reflect(TypeBuilder<UIModeUnLockPopup>& t) {
    t.Field("doubleBtn", &UIModeUnLockPopup::doubleBtn);
    t.Field("videoIcon", &UIModeUnLockPopup::videoIcon);
    t.Field("rewardGold", &UIModeUnLockPopup::rewardGold);
    t.Method("PlayUnLockMode_OnClick", &UIModeUnLockPopup::PlayUnLockMode_OnClick);
    t.Method("Close_OnClick", &UIModeUnLockPopup::Close_OnClick);
}

int UIModeUnLockPopup::Mode() const { return ModeUnlockFlow::NextMode(StageManager::instance()->CurrentModeNo()); }

void UIModeUnLockPopup::OnEnable() {
    // The first activation makes this 1 while grantedOpening is still -1, so a new opening counts
    // as ungranted without any reset.
    ++opening;
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("mission_mfzs", doubleBtn.get(), videoIcon.get());
}

void UIModeUnLockPopup::PlayUnLockMode_OnClick() {
    KavoManager* k = KavoManager::instance.get();
    if (!k || grantedOpening == opening) return;
    Ref<UIModeUnLockPopup> self(this);
    int at = opening;
    k->OnShowAd("mission_mfzs", [self, at] {
        UIModeUnLockPopup* me = self.get();
        // A callback from opening 1 that arrives during opening 2 is dropped. The mark is set
        // before UnlockByAd, so a repeated callback finds it already there.
        if (!me || me->opening != at || me->grantedOpening == at) return;
        me->grantedOpening = at;
        ModeUnlockFlow::UnlockByAd(me->Mode(), me->rewardGold);
    });
}

void UIModeUnLockPopup::Close_OnClick() { ModeUnlockFlow::Close(gameObject()); }
