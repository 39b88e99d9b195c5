#include "data/UILobby.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/AppLovinManager.h"
#include "meta/KavoManager.h"

#include <fmt/format.h>

void UILobby::Reflect(TypeBuilder<UILobby>& t) {
    t.Field("removeAds", &UILobby::removeAds);
    t.Field("btn_TestMode", &UILobby::btn_TestMode);
    t.Field("text_StarCount_1", &UILobby::text_StarCount_1);
    t.Method("Init", &UILobby::Init);
    t.Method("ModePlay_OnClick", &UILobby::ModePlay_OnClick);
    t.Method("InAppOnOff", &UILobby::InAppOnOff);
    t.Method("SetDebugMode", &UILobby::SetDebugMode);
    t.Method("SetInAppProduct", &UILobby::SetInAppProduct);
}

void UILobby::Init() {
    if (GameObject* b = removeAds.get()) b->SetActive(false);
    if (KavoManager* k = KavoManager::instance.get()) k->OnTjCustom("app_home_show");
    SetDebugMode();
    if (Text* stars = text_StarCount_1.get())
        stars->text = fmt::format("{}/{}", UserDataManager::instance()->GetModeAllRate(1), TableManager::instance()->GetModeRateAllCount(1));
    if (gotoPlayMode != 0) {
        int mode = gotoPlayMode;
        gotoPlayMode = 0;
        ModePlay_OnClick(mode);
    }
}

void UILobby::ModePlay_OnClick(int mode) {
    if (mode == 3 || mode > 4) return;
    StageManager* sm = StageManager::instance();
    UserDataManager* user = UserDataManager::instance();
    sm->SetCurrentModeNo(mode);
    sm->SetCurrentStageNo(user->GetModeLastClearStageNo(mode));
    user->SaveLastPlayMode(mode);
    sm->NextStage(true);
}

void UILobby::InAppOnOff() {
    GameManager* gm = GameManager::instance();
    bool hide = !gm->IsInApp() || (!gm->IsDebugMode() && UserDataManager::instance()->BuyAllBundle() == 1);
    if (hide)
        if (GameObject* b = removeAds.get()) b->SetActive(false);
}

void UILobby::SetDebugMode() {
    if (GameObject* b = btn_TestMode.get())
        b->SetActive(GameManager::instance()->IsDebugMode() && UIManager::instance()->IsTestModeOn());
}

void UILobby::SetInAppProduct() {
    UserDataManager* user = UserDataManager::instance();
    if (AppLovinManager* ads = AppLovinManager::instance()) {
        if (user->BuyRemoveAds() == 0 && user->BuyAllBundle() == 0) ads->ShowBannerAd();
        else ads->HIdeBannerAd();
    }
    InAppOnOff();
}
