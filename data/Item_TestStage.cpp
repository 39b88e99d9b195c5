/*
 * Fills one cell of the test stage list and, on a tap, selects that stage in mode 0.
 */
#include "data/Item_TestStage.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UIStageTestPopup.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

void Item_TestStage::Reflect(TypeBuilder<Item_TestStage>& t) {
    t.Field("text_StageNo", &Item_TestStage::text_StageNo);
    t.Method("StageItem_OnClick", &Item_TestStage::StageItem_OnClick);
}

void Item_TestStage::SetInfo(int no) {
    stageNo = no;
    if (Text* t = text_StageNo.get()) t->text = fmt::format("{}", no);
}

void Item_TestStage::StageItem_OnClick() {
    StageManager* sm = StageManager::instance();
    // Mode and stage are stored before SelectStage runs, and they stay set when the lobby or its
    // popup is absent.
    sm->SetCurrentModeNo(0);
    sm->SetStageNo(stageNo);
    if (UILobby* lobby = UIManager::instance()->UiLobby())
        if (UIStageTestPopup* list = lobby->UiStageTestPopup()) list->SelectStage(stageNo);
}
