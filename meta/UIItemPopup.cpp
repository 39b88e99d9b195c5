/*
 * Trades an ad for a refilled drill stock, at most once per opening. OnEnable numbers the opening,
 * DrillAds_OnClick hands that number to the ad's callback, and the callback grants only while the
 * number is still current. It then closes the popup and has the slot redraw itself.
 */
#include "meta/UIItemPopup.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "meta/KavoManager.h"
#include "meta/UIItem.h"
#include "world/Player.h"

void UIItemPopup::Reflect(TypeBuilder<UIItemPopup>& t) {
    t.Field("doubleBtn", &UIItemPopup::doubleBtn);
    t.Field("videoIcon", &UIItemPopup::videoIcon);
    t.Field("uiItem", &UIItemPopup::uiItem);
    t.Field("refillCount", &UIItemPopup::refillCount);
    t.Method("DrillAds_OnClick", &UIItemPopup::DrillAds_OnClick);
    t.Method("Close_OnClick", &UIItemPopup::Close_OnClick);
}

void UIItemPopup::OnEnable() {
    ++opening;
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("gift_mfzs", doubleBtn.get(), videoIcon.get());
}

void UIItemPopup::DrillAds_OnClick() {
    Stage* stage = StageManager::instance()->CurrentStage();
    Player* player = GameManager::instance()->GetPlayer();
    if (!stage || stage->IsResult() || !player || player->MissileMove() || grantedOpening == opening) return;
    KavoManager* k = KavoManager::instance.get();
    if (!k) return;
    // Looked up again when the callback runs, because the popup may be gone by then.
    Ref<UIItemPopup> self(this);
    int at = opening;
    k->OnShowAd("gift_mfzs", [self, at] {
        UIItemPopup* me = self.get();
        // If the ad was asked for in opening 3 and the popup has since been reopened, opening is 4
        // while at is 3, and the late answer grants nothing.
        if (!me || me->opening != at || me->grantedOpening == at) return;
        me->grantedOpening = at;
        UserDataManager::instance()->SaveDrillCount(me->refillCount);
        me->gameObject()->SetActive(false);
        if (UIItem* item = me->uiItem.get()) item->SetInfo();
    });
}

void UIItemPopup::Close_OnClick() { gameObject()->SetActive(false); }
