/*
 * Runs the gold offer, from opening it to paying for the watched ad. OnEnable numbers each
 * opening, and the delayed close button and the ad callback carry that number, so a late callback
 * from an earlier opening does nothing. Once paid, the panel closes through OnClickNo.
 */
#include "data/MoneyPanel.h"

#include "core/DelayTimer.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "meta/KavoManager.h"

void MoneyPanel::Reflect(TypeBuilder<MoneyPanel>& t) {
    t.Field("no", &MoneyPanel::no);
    t.Field("videoImg", &MoneyPanel::videoImg);
    t.Field("rewardGold", &MoneyPanel::rewardGold);
    t.Field("closeDelay", &MoneyPanel::closeDelay);
    t.Method("Show", &MoneyPanel::Show);
    t.Method("OnClickGet", &MoneyPanel::OnClickGet);
    t.Method("OnClickNo", &MoneyPanel::OnClickNo);
}

void MoneyPanel::OnEnable() {
    ++opening;
    if (GameObject* b = no.get()) b->SetActive(false);
    KavoManager* k = KavoManager::instance.get();
    if (k) {
        k->CheckAdReady(videoImg.get());
        k->OnShowMSG("load_msg");
    }
    int at = opening;
    Ref<MoneyPanel> self(this);
    DelayTimer::Schedule(this, closeDelay, [self, at] {
        // Only for the opening that asked: a panel closed and opened again waits afresh.
        if (MoneyPanel* me = self.get(); me && me->opening == at && me->gameObject()->activeInHierarchy())
            if (GameObject* b = me->no.get()) b->SetActive(true);
    }, true);
}

void MoneyPanel::OnClickGet() {
    KavoManager* k = KavoManager::instance.get();
    // Equal numbers mean this opening has been paid; grantedOpening starts at -1 and opening is at
    // least 1 once enabled, so the first tap gets through.
    if (!k || grantedOpening == opening) return;
    Ref<MoneyPanel> self(this);
    int at = opening;
    k->OnShowAd("buff_mfzs", [self, at] {
        MoneyPanel* me = self.get();
        // Checked again here because two taps may both have asked for an ad before either paid:
        // the first callback marks the opening, the second stops.
        if (!me || me->opening != at || me->grantedOpening == at) return;
        me->grantedOpening = at;
        UserDataManager::instance()->AddGold(me->rewardGold);
        me->OnClickNo();
    });
}

void MoneyPanel::OnClickNo() {
    gameObject()->SetActive(false);
    if (KavoManager* k = KavoManager::instance.get()) k->OnHideMSG("load_msg");
}

void MoneyPanel::Show() { gameObject()->SetActive(true); }
