#include "data/UIModePrincessUnLockPopup.h"

#include "core/StageManager.h"
#include "data/ModeUnlockFlow.h"
#include "engine/scene/GameObject.h"
#include "meta/KavoManager.h"

void UIModePrincessUnLockPopup::Reflect(TypeBuilder<UIModePrincessUnLockPopup>& t) {
    t.Field("doubleBtn", &UIModePrincessUnLockPopup::doubleBtn);
    t.Field("videoIcon", &UIModePrincessUnLockPopup::videoIcon);
    t.Field("rewardGold", &UIModePrincessUnLockPopup::rewardGold);
    t.Method("PlayUnLockMode_OnClick", &UIModePrincessUnLockPopup::PlayUnLockMode_OnClick);
    t.Method("Close_OnClick", &UIModePrincessUnLockPopup::Close_OnClick);
}

int UIModePrincessUnLockPopup::Mode() const { return 4; }

void UIModePrincessUnLockPopup::OnEnable() {
    ++opening;
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("mission_mfzs", doubleBtn.get(), videoIcon.get());
}

void UIModePrincessUnLockPopup::PlayUnLockMode_OnClick() {
    KavoManager* k = KavoManager::instance.get();
    if (!k || grantedOpening == opening) return;
    Ref<UIModePrincessUnLockPopup> self(this);
    int at = opening;
    k->OnShowAd("mission_mfzs", [self, at] {
        UIModePrincessUnLockPopup* me = self.get();
        if (!me || me->opening != at || me->grantedOpening == at) return;
        me->grantedOpening = at;
        ModeUnlockFlow::UnlockByAd(me->Mode(), me->rewardGold);
    });
}

void UIModePrincessUnLockPopup::Close_OnClick() { ModeUnlockFlow::Close(gameObject()); }
