/*
 * Fills the group-end popup from the stage manager's current mode and group and routes its two
 * buttons. Init has to run while those numbers still name the cleared group, because both pictures
 * and the coming-soon mark are derived from them. One button leaves play with a lobby request set;
 * the other closes the popup, or leaves play as well once the mode has no further stage.
 */
#include "data/UIGroupClearPopup.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

void UIGroupClearPopup::Reflect(TypeBuilder<UIGroupClearPopup>& t) {
    t.Field("image_Current", &UIGroupClearPopup::image_Current);
    t.Field("image_Next", &UIGroupClearPopup::image_Next);
    t.Field("commingSoon", &UIGroupClearPopup::commingSoon);
    t.Method("Init", &UIGroupClearPopup::Init);
    t.Method("Mode_OnClick", &UIGroupClearPopup::Mode_OnClick);
    t.Method("Close_OnClick", &UIGroupClearPopup::Close_OnClick);
}

namespace {
// A missing group picture leaves the image as it was.
void LoadGroupPicture(const Ref<Image>& image, const std::string& name) {
    Image* i = image.get();
    if (!i || name.empty()) return;
    if (auto sprite = Resources::Load<Sprite>("Image/GroupUIBG/" + name)) i->sprite = sprite;
}
} // namespace

void UIGroupClearPopup::Init() {
    StageManager* sm = StageManager::instance();
    TableManager* tables = TableManager::instance();
    int mode = sm->CurrentModeNo();
    int group = sm->CurrentGroupNo();
    // Group numbers start at 1, so a number equal to the table's group count is the last group:
    // with 5 groups the mark shows for group 5 and is hidden for 1 to 4.
    if (GameObject* soon = commingSoon.get())
        soon->SetActive(group == static_cast<int>(tables->GetModeGroups(mode).size()));
    std::string current = tables->GetGroupBg(mode, group);
    std::string next = tables->GetGroupBg(mode, group + 1);
    LoadGroupPicture(image_Current, current);
    // Without the fallback name an empty entry would make LoadGroupPicture return early and keep
    // whatever picture the image already had.
    LoadGroupPicture(image_Next, next.empty() ? std::string("Group_ComingSoon") : next);
}

void UIGroupClearPopup::Mode_OnClick() {
    UIManager* ui = UIManager::instance();
    // The request is stored before play is left, so it is already in place when the lobby opens.
    if (UILobby* lobby = ui->UiLobby()) lobby->gotoMod = StageManager::instance()->CurrentModeNo();
    if (UIPlay* play = ui->UiPlay()) play->OnPlayExit();
}

void UIGroupClearPopup::Close_OnClick() {
    StageManager* sm = StageManager::instance();
    UIPlay* play = UIManager::instance()->UiPlay();
    // At stage 49 of 50 only the popup closes; at stage 50 no stage is left and play ends.
    if (sm->CurrentStageNo() < TableManager::instance()->GetModeStageCount(sm->CurrentModeNo())) {
        if (play) play->SetClickClearUI(false, false);
        gameObject()->SetActive(false);
    } else if (play) {
        play->OnPlayExit();
    }
}
