/*
 * Shows one stage as open or locked and passes a tap on to the lobby's stage list. SetInfo works
 * out the state from the player's progress and keeps it in isStageOn. StageItem_OnClick reads that
 * stored state, so progress made later counts only once SetInfo runs again.
 */
#include "data/Item_Stage.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UIStageGroupPopup.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void Item_Stage::Reflect(TypeBuilder<Item_Stage>& t) {
    t.Field("stageOn", &Item_Stage::stageOn);
    t.Field("stageOff", &Item_Stage::stageOff);
    t.Field("text_StageNo", &Item_Stage::text_StageNo);
    t.Field("text_StageNoOff", &Item_Stage::text_StageNoOff);
    t.Field("image_SelectBg", &Item_Stage::image_SelectBg);
    t.Method("StageItem_OnClick", &Item_Stage::StageItem_OnClick);
}

void Item_Stage::SetInfo(int no) {
    stageNo = no;
    const std::string label = fmt::format("{}", no);
    if (Text* t = text_StageNo.get()) t->text = label;
    if (Text* t = text_StageNoOff.get()) t->text = label;
    const int mode = StageManager::instance()->CurrentModeNo();
    UserDataManager* user = UserDataManager::instance();
    // With stage 4 cleared last, 4 + 1 >= 5 opens stage 5, while 4 + 1 >= 6 fails and stage 6
    // stays locked.
    isStageOn = user->GetModeLastClearStageNo(mode) + 1 >= no || GameManager::instance()->IsDebugMode();
    if (GameObject* on = stageOn.get()) on->SetActive(isStageOn);
    if (GameObject* off = stageOff.get()) off->SetActive(!isStageOn);
    // A rating without a picture leaves the sprite the image already has.
    if (Image* stars = image_SelectBg.get())
        if (auto sprite = Resources::Load<Sprite>(fmt::format("Image/StageSelect_{}", user->GetStageRate(mode, no)))) stars->sprite = sprite;
}

void Item_Stage::StageItem_OnClick() {
    if (!isStageOn) return;
    if (UILobby* lobby = UIManager::instance()->UiLobby())
        if (UIStageGroupPopup* list = lobby->UiStageGroupPopup()) list->SelectStage(stageNo);
}
