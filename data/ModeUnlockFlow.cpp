/*
 * Grants a mode unlock and moves between the result screen and the lobby, with GoPlay as the
 * shared way out.
 */
#include "data/ModeUnlockFlow.h"

#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "services/MarloKit.h"

#include <string>

void ModeUnlockFlow::UnlockByAd(int n, int gold) {
    MarloKit::LogEvent("UnLockMode", {{"ModeNo", std::to_string(n)}});
    UserDataManager* user = UserDataManager::instance();
    user->AddGold(gold);
    user->SaveUnLockMode(n);
    GoPlay(n);
}

void ModeUnlockFlow::GoPlay(int n) {
    UIManager* ui = UIManager::instance();
    UIPlay* play = ui->UiPlay();
    if (play) play->isClickClearUI = true;
    // Set before OnPlayExit, so the lobby already knows the mode when the stage is left; without a
    // play screen only this is set.
    if (UILobby* lobby = ui->UiLobby()) lobby->gotoPlayMode = n;
    if (play) play->OnPlayExit();
}

void ModeUnlockFlow::Close(GameObject* popup) {
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetClickClearUI(false, false);
    if (popup) popup->SetActive(false);
}
