/*
 * Draws the drill slot from saved state and handles its tap. SetInfo reads the stock, the bundle
 * flag and the current stage and switches the slot's marks. A tap goes one of three ways: a bundle
 * owner arms for free, a stock of 1 or more pays one drill and redraws the slot, and an empty
 * stock leads to the refill popup.
 */
#include "meta/UIItem.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/KavoManager.h"
#include "world/Player.h"

#include <string>

void UIItem::Reflect(TypeBuilder<UIItem>& t) {
    t.Field("text_Count", &UIItem::text_Count);
    t.Field("m_count", &UIItem::m_count);
    t.Field("m_add", &UIItem::m_add);
    t.Field("m_notice", &UIItem::m_notice);
    t.Field("m_unlimited", &UIItem::m_unlimited);
    t.Field("uiItemPopup", &UIItem::uiItemPopup);
    t.Method("SetInfo", &UIItem::SetInfo);
    t.Method("ItemDrill_OnClick", &UIItem::ItemDrill_OnClick);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
} // namespace

void UIItem::SetInfo() {
    UserDataManager* user = UserDataManager::instance();
    StageManager* sm = StageManager::instance();
    int stock = user->GetDrillCount();
    Show(m_count, true);
    if (Text* t = text_Count.get()) t->text = std::to_string(stock);
    Show(m_add, stock == 0);
    Stage* stage = sm->CurrentStage();
    // The retry flag is read here and cleared at the end of SetInfo, so the notice lasts for one
    // refresh: the next call, such as the one after a spent drill, hides it.
    Show(m_notice, sm->IsRetryGameStart() && stage && stage->IsDrillStage());
    Show(m_unlimited, user->BuyAllBundle() == 1);
    sm->SetRetryGameStart(false);
}

void UIItem::OnDisable() { Show(m_notice, false); }

void UIItem::ItemDrill_OnClick() {
    StageManager* sm = StageManager::instance();
    Stage* stage = sm->CurrentStage();
    Player* player = GameManager::instance()->GetPlayer();
    if (!stage || stage->IsResult() || !player || player->MissileMove() || sm->MissileCount() <= 0 || stage->IsCheckResult())
        return;
    // Already armed: a second tap would spend a drill on the same launch.
    if (player->IsDrillPunch()) return;
    UserDataManager* user = UserDataManager::instance();
    // Tested before the stock, so a bundle owner with 0 drills still arms one and is not sent to
    // the popup.
    if (user->BuyAllBundle() == 1) {
        player->SetDrill();
        return;
    }
    int stock = user->GetDrillCount();
    if (stock >= 1) {
        // Spent before the drill shows in the hand.
        user->UseDrillCount(stock);
        player->SetDrill();
        SetInfo();
        return;
    }
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("gift_mfzs", uiItemPopup.get(), nullptr);
}
