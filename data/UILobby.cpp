/*
 * Runs the lobby's panels and the buttons that lead out of it. Init puts the screen back to its
 * starting state with the mode list in front, and it serves again as the mode tab and as the way
 * back from the stage list, so it must stay repeatable. The button handlers either swap panels or
 * set the stage manager's mode and start a stage. Purchase and debug state decide which buttons
 * are visible, and those checks can be rerun separately from Init.
 */
#include "data/UILobby.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UIStageGroupPopup.h"
#include "data/UIStageMode.h"
#include "data/UIStageTestPopup.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "meta/AppLovinManager.h"
#include "meta/BaseRoomManager.h"
#include "meta/InAppManager.h"
#include "meta/UIInventoryPopup.h"
#include "meta/KavoManager.h"

namespace {
// An unset reference is skipped, so callers can switch optional panels without testing them first.
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
template <typename T> void ShowPanel(const Ref<T>& panel, bool on) {
    if (T* p = panel.get()) p->gameObject()->SetActive(on);
}
// Modes with a mode card and a stage list: the ordinary modes 1, 2 and 4.
bool IsListMode(int mode) { return mode >= 1 && mode <= 4 && mode != 3; }
} // namespace

void UILobby::Reflect(TypeBuilder<UILobby>& t) {
    t.Field("uiStageMode", &UILobby::uiStageMode);
    t.Field("uiPopupSetting", &UILobby::uiPopupSetting);
    t.Field("uiStageGroupPopup", &UILobby::uiStageGroupPopup);
    t.Field("uiInventoryPopup", &UILobby::uiInventoryPopup);
    t.Field("uiStageTestPopup", &UILobby::uiStageTestPopup);
    t.Field("modeTypeSelected", &UILobby::modeTypeSelected);
    t.Field("baseRoomUnlock", &UILobby::baseRoomUnlock);
    t.Field("baseVideoImage", &UILobby::baseVideoImage);
    t.Field("removeAds", &UILobby::removeAds);
    t.Field("btn_TestMode", &UILobby::btn_TestMode);
    t.Field("moneyBtn", &UILobby::moneyBtn);
    t.Field("shopBtn", &UILobby::shopBtn);
    t.Method("Init", &UILobby::Init);
    t.Method("Mode_OnClick", &UILobby::Mode_OnClick);
    t.Method("AllOff", &UILobby::AllOff);
    t.Method("OpenSetting_OnClick", &UILobby::OpenSetting_OnClick);
    t.Method("InventoryCh_OnClick", &UILobby::InventoryCh_OnClick);
    t.Method("InventoryPunch_OnClick", &UILobby::InventoryPunch_OnClick);
    t.Method("BaseRoom_OnClick", &UILobby::BaseRoom_OnClick);
    t.Method("OnClickBase", &UILobby::OnClickBase);
    t.Method("OnClickMoney", &UILobby::OnClickMoney);
    t.Method("ModePlay_OnClick", &UILobby::ModePlay_OnClick);
    t.Method("ModeStage_OnClick", &UILobby::ModeStage_OnClick);
    t.Method("Shop_OnClick", &UILobby::Shop_OnClick);
    t.Method("InAppOnOff", &UILobby::InAppOnOff);
    t.Method("SetDebugMode", &UILobby::SetDebugMode);
    t.Method("SetInAppProduct", &UILobby::SetInAppProduct);
    t.Method("TestMode_OnClick", &UILobby::TestMode_OnClick);
}

UIStageMode* UILobby::UiStageMode() const { return uiStageMode.get(); }
UIStageGroupPopup* UILobby::UiStageGroupPopup() const { return uiStageGroupPopup.get(); }
UIStageTestPopup* UILobby::UiStageTestPopup() const { return uiStageTestPopup.get(); }

void UILobby::Init() {
    // Stays hidden until InAppOnOff at the end of Init decides whether the button belongs on
    // screen.
    Show(removeAds, false);
    KavoManager* kavo = KavoManager::instance.get();
    if (kavo) kavo->OnTjCustom("app_home_show");
    BaseRoomManager* base = BaseRoomManager::instance();
    // This is the locked-state button: it shows while the base room manager is absent or reports
    // that the room is locked.
    Show(baseRoomUnlock, !(base && base->Unlock()));
    if (kavo) {
        kavo->CheckAdReady(std::string("home_mfzs"));
        kavo->CheckLogoReady("home_mfzs", baseVideoImage.get());
    }
    // The other panels close before the mode list starts up, so anything opened during that start
    // is not shut again by this method.
    Show(uiPopupSetting, false);
    ShowPanel(uiStageGroupPopup, false);
    Show(uiInventoryPopup, false);
    ShowPanel(uiStageTestPopup, false);
    SetDebugMode();
    if (UIStageMode* modes = uiStageMode.get()) {
        modes->gameObject()->SetActive(true);
        modes->Init();
    }
    if (kavo) kavo->CheckAdReady("buff_mfzs", moneyBtn.get(), nullptr);
    SetModeSelected(ModeType::Mode);
    // A character or punch won since the last visit shows its badge on the tabs at once.
    UIManager::instance()->CheckInventoryNoti();
    InAppOnOff();
}

// Clears every highlight first, then lights entry value - 1: a ModeType of value 2 lights entry 1.
// A value of 0 or one beyond the list leaves all tabs dark.
void UILobby::SetModeSelected(ModeType modeType) {
    for (auto& highlight : modeTypeSelected) Show(highlight, false);
    const int index = static_cast<int>(modeType) - 1;
    if (index >= 0 && index < static_cast<int>(modeTypeSelected.size())) Show(modeTypeSelected[static_cast<size_t>(index)], true);
}

// Hides the five panels but leaves the tab highlights alone; the caller shows its own panel
// afterwards and takes care of the highlight.
void UILobby::AllOff() {
    ShowPanel(uiStageMode, false);
    Show(uiPopupSetting, false);
    ShowPanel(uiStageGroupPopup, false);
    Show(uiInventoryPopup, false);
    ShowPanel(uiStageTestPopup, false);
}

void UILobby::OpenSetting_OnClick() { Show(uiPopupSetting, true); }

void UILobby::InventoryCh_OnClick() { OpenInventory(ItemType::Ch); }

void UILobby::InventoryPunch_OnClick() { OpenInventory(ItemType::Punch); }

void UILobby::OpenInventory(ItemType itemType) {
    // Without an inventory screen the tab stays on the mode list rather than blanking it.
    GameObject* inventory = uiInventoryPopup.get();
    if (!inventory) return;
    AllOff();
    inventory->SetActive(true);
    // The tab is highlighted here only when the object carries no UIInventoryPopup; otherwise the
    // item type is passed to Open and nothing more is done here.
    if (UIInventoryPopup* popup = inventory->GetComponent<UIInventoryPopup>()) popup->Open(itemType);
    else SetModeSelected(itemType == ItemType::Ch ? ModeType::InvenCh : ModeType::InvenPunch);
}

void UILobby::BaseRoom_OnClick() {
    BaseRoomManager* base = BaseRoomManager::instance();
    // Once a stage is starting the lobby is on its way out: the room's curtain would cut the
    // stage's curtain short, and the stage would never finish loading.
    if (!base || !base->Unlock() || StageManager::instance()->isLoading) return;
    SetModeSelected(ModeType::BaseRoom);
    base->Enter(0);
}

void UILobby::OnClickBase() {
    // No ad is offered for a home base the game cannot show yet.
    if (!UIManager::instance()->UiBaseRoom()) return;
    KavoManager* kavo = KavoManager::instance.get();
    if (!kavo || !kavo->CheckAdReady(std::string("home_mfzs"))) return;
    // The ad can outlast the lobby, so the callback holds a Ref and resolves it again instead of
    // capturing a raw pointer.
    Ref<UILobby> self(this);
    kavo->OnShowAd("home_mfzs", [self] {
        UILobby* lobby = self.get();
        if (!lobby) return;
        // The flag is written before Unlock() is asked again, so the button refresh and the entry
        // below both see the state after the ad. Entry goes through BaseRoom_OnClick and keeps its
        // checks: if a stage began loading meanwhile, the flag is stored but the room does not
        // open.
        SettingsStore::Main().SetInt("unLockBase", 1);
        BaseRoomManager* base = BaseRoomManager::instance();
        Show(lobby->baseRoomUnlock, !(base && base->Unlock()));
        lobby->BaseRoom_OnClick();
    });
}

void UILobby::OnClickMoney() {
    GameObject* money = UIManager::instance()->m_moneyObj.get();
    if (money && !money->activeSelf()) money->SetActive(true);
}

void UILobby::ModePlay_OnClick(int mode) {
    // Modes 1, 2 and 4 pass; mode 3 and anything outside 1 to 4 return before any stage state
    // changes.
    if (!IsListMode(mode)) return;
    // A mode whose stages are not in the table yet has nothing to load.
    if (TableManager::instance()->GetModeStageCount(mode) == 0) return;
    StageManager* sm = StageManager::instance();
    UserDataManager* user = UserDataManager::instance();
    // The stage number is set to the last cleared stage, not the one to play, because NextStage
    // moves on from it: with stage 7 cleared last, stage 8 starts. Setting it to 8 here would skip
    // a stage.
    sm->SetCurrentModeNo(mode);
    sm->SetCurrentStageNo(user->GetModeLastClearStageNo(mode));
    user->SaveLastPlayMode(mode);
    sm->NextStage(true);
}

void UILobby::ModeStage_OnClick(int mode) {
    if (!IsListMode(mode)) return;
    // Must come before Open: the list takes its group count from the stage manager's current mode,
    // not from the argument it is given.
    StageManager::instance()->SetCurrentModeNo(mode);
    ShowPanel(uiStageMode, false);
    if (UIStageGroupPopup* list = uiStageGroupPopup.get()) {
        list->gameObject()->SetActive(true);
        list->Open(mode);
    }
}

void UILobby::Shop_OnClick() {
    GameManager* gm = GameManager::instance();
    // A value of 1 means the bundle is owned, so a press on a button that is still visible only
    // refreshes the buttons. Debug mode skips this and goes on to the shop.
    if (!gm->IsDebugMode() && UserDataManager::instance()->BuyAllBundle() == 1) {
        InAppOnOff();
        return;
    }
    // With purchases off there is nothing to sell (and no store to start).
    if (!gm->IsInApp()) return;
    InAppManager* store = InAppManager::instance();
    // A press while the store is not ready only starts it; the shop opens on a later press, once
    // initialization has finished.
    if (!store->IsInitialized()) {
        store->InitializePurchasing();
        return;
    }
    if (GameObject* shop = UIManager::instance()->UiShopPopup()) shop->SetActive(true);
}

void UILobby::InAppOnOff() {
    GameManager* gm = GameManager::instance();
    // The buttons that lead to purchases show only where purchases are on, and go once the
    // bundle (which holds everything) is bought, except in debug mode.
    bool hide = !gm->IsInApp() || (!gm->IsDebugMode() && UserDataManager::instance()->BuyAllBundle() == 1);
    Show(removeAds, !hide);
    Show(shopBtn, !hide);
}

// Needs both the debug build state and the test-mode switch; either one being off hides the
// button.
void UILobby::SetDebugMode() {
    Show(btn_TestMode, GameManager::instance()->IsDebugMode() && UIManager::instance()->IsTestModeOn());
}

// The banner shows only while neither purchase is owned, so remove-ads or the bundle alone is
// enough to hide it. The buttons are refreshed even without an ads manager, since owning the
// bundle also changes them.
void UILobby::SetInAppProduct() {
    UserDataManager* user = UserDataManager::instance();
    if (AppLovinManager* ads = AppLovinManager::instance()) {
        if (user->BuyRemoveAds() == 0 && user->BuyAllBundle() == 0) ads->ShowBannerAd();
        else ads->HIdeBannerAd();
    }
    InAppOnOff();
}

void UILobby::TestMode_OnClick() {
    if (UIStageTestPopup* tests = uiStageTestPopup.get()) {
        tests->gameObject()->SetActive(true);
        tests->Open();
    }
}
