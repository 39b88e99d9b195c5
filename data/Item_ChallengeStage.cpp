/*
 * Runs one stage cell of the challenge popup. SetInfo must fill the cell first, because the button
 * handlers act on the StageNo it stores. Playing records the mode and stage and closes the popup;
 * the ad button instead saves the stage's record from the ad callback and redraws the panel and
 * popup.
 */
#include "data/Item_ChallengeStage.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UIChallengeMode.h"
#include "data/UIChallengeModePopup.h"
#include "data/UILobby.h"
#include "data/UIStageMode.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/KavoManager.h"

#include <fmt/format.h>

// StageNo and isSkipAdsClick are not listed, as SetInfo sets them at run time.
void Item_ChallengeStage::Reflect(TypeBuilder<Item_ChallengeStage>& t) {
    t.Field("text_No", &Item_ChallengeStage::text_No);
    t.Field("complete", &Item_ChallengeStage::complete);
    t.Field("doubleBtn", &Item_ChallengeStage::doubleBtn);
    t.Field("videoIcon", &Item_ChallengeStage::videoIcon);
    t.Method("Play_OnClick", &Item_ChallengeStage::Play_OnClick);
    t.Method("SkipAds_OnClick", &Item_ChallengeStage::SkipAds_OnClick);
    t.Method("Complete_OnClick", &Item_ChallengeStage::Complete_OnClick);
}

namespace {
// Looked up at each use, and null when the lobby or the mode screen is absent.
UIChallengeMode* Panel() {
    UILobby* lobby = UIManager::instance()->UiLobby();
    UIStageMode* modes = lobby ? lobby->UiStageMode() : nullptr;
    return modes ? modes->UiChallengeMode() : nullptr;
}
} // namespace

// The index is only the number shown; stageNo is the key into the saved data. A cell can be filled
// again, since the clear mark is switched off as well as on.
void Item_ChallengeStage::SetInfo(int index, int stageNo) {
    StageNo = stageNo;
    isSkipAdsClick = false;
    if (Text* t = text_No.get()) t->text = fmt::format("{}", index);
    if (GameObject* mark = complete.get()) mark->SetActive(UserDataManager::instance()->IsClearChallengeStage(stageNo));
    if (KavoManager* kavo = KavoManager::instance.get()) kavo->CheckAdReady("pass_mfzs", doubleBtn.get(), videoIcon.get());
}

void Item_ChallengeStage::Play_OnClick() {
    UserDataManager::instance()->SaveLastPlayMode(3);
    StageManager* sm = StageManager::instance();
    sm->SetCurrentModeNo(3);
    sm->SetStageNo(StageNo);
    // Back in the lobby the mode list reopens this popup.
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->gotoMod = 3;
    // Closed last, so anything the closing sets off finds the mode, stage and gotoMod already in
    // place.
    if (UIChallengeModePopup* popup = GetComponentInParent<UIChallengeModePopup>()) popup->Close_OnClick();
}

void Item_ChallengeStage::SkipAds_OnClick() {
    KavoManager* kavo = KavoManager::instance.get();
    if (!kavo) return;
    isSkipAdsClick = true;
    // The callback takes a copy of the number and not the cell, which may be refilled or destroyed
    // before it runs.
    const int stage = StageNo;
    kavo->OnShowAd("pass_mfzs", [stage] {
        // Saved before the redraw, so the panel and popup are rebuilt from the new record.
        UserDataManager::instance()->SaveChallengeModeInfo(stage, 1);
        if (UIChallengeMode* panel = Panel()) {
            // The panel behind the popup shows the new share too.
            panel->SetModeInfo();
            panel->RefreshPopup();
        }
    });
}

void Item_ChallengeStage::Complete_OnClick() {
    // Outside debug mode a tap here does nothing.
    if (GameManager::instance()->IsDebugMode()) Play_OnClick();
}
