/*
 * Presents an arriving visitor and lets the player take them in for a video, which also pays gold.
 * Init must run at each showing: it copies the visitor's row, fills the picture and texts and
 * numbers the opening. The click handlers then work from that copy, and both report the outcome to
 * the room through JoinVisitor.
 */
#include "meta/UIInviteCharacterPopup.h"

#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"
#include "meta/KavoManager.h"

#include <string>

void UIInviteCharacterPopup::Reflect(TypeBuilder<UIInviteCharacterPopup>& t) {
    t.Field("descriptions", &UIInviteCharacterPopup::descriptions);
    t.Field("inviteCharacter", &UIInviteCharacterPopup::inviteCharacter);
    t.Field("rewardGold", &UIInviteCharacterPopup::rewardGold);
    t.Field("doubleBtn", &UIInviteCharacterPopup::doubleBtn);
    t.Field("videoIcon", &UIInviteCharacterPopup::videoIcon);
    t.Method("InviteCharacter_OnClick", &UIInviteCharacterPopup::InviteCharacter_OnClick);
    t.Method("Close_OnClick", &UIInviteCharacterPopup::Close_OnClick);
}

void UIInviteCharacterPopup::Init(int mode, int visitorId) {
    ++opening_;
    prevMode = mode;
    const TableVisitorInfo* row = TableManager::instance()->GetVisitorInfo(visitorId);
    // An id missing from the table still gives a usable row: the id is kept and the reward is 0.
    // The row is copied, so the gold shown below is the gold paid later.
    visitorInfo = row ? *row : TableVisitorInfo{visitorId, "", "", 0};
    if (Image* picture = inviteCharacter.get())
        if (auto sprite = Resources::Load<Sprite>("Image/Visitor/" + visitorInfo.image)) picture->sprite = sprite;
    if (Text* gold = rewardGold.get()) gold->text = std::to_string(visitorInfo.rewardGold);
    for (auto& d : descriptions)
        if (GameObject* g = d.get()) g->SetActive(false);
    if (!descriptions.empty()) {
        // The number carries over between openings, so it is checked against the list before it is
        // used as an index.
        if (descriptionNo < 0 || descriptionNo >= static_cast<int>(descriptions.size())) descriptionNo = 0;
        if (GameObject* g = descriptions[static_cast<size_t>(descriptionNo)].get()) g->SetActive(true);
        // Moves on one text per opening and wraps at the end: with three texts the openings show
        // 0, 1, 2 and then 0 again.
        descriptionNo = descriptionNo + 1 >= static_cast<int>(descriptions.size()) ? 0 : descriptionNo + 1;
    }
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("gold_mfzs", doubleBtn.get(), videoIcon.get());
}

void UIInviteCharacterPopup::InviteCharacter_OnClick() {
    KavoManager* k = KavoManager::instance.get();
    if (!k || grantedOpening_ == opening_) return;
    Ref<UIInviteCharacterPopup> self(this);
    const int at = opening_;
    k->OnShowAd("gold_mfzs", [self, at] {
        UIInviteCharacterPopup* me = self.get();
        // The video's answer arrives later, so the popup may be gone, showing a newer visitor or
        // already paid; in each case nothing is granted.
        if (!me || me->opening_ != at || me->grantedOpening_ == at) return;
        // Set before the grants, so a second answer for the same opening adds neither gold nor
        // visitor.
        me->grantedOpening_ = at;
        const int id = me->visitorInfo.id;
        if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->SetLobyGotoMode(0);
        UserDataManager* user = UserDataManager::instance();
        user->AddGoldDrop(me->visitorInfo.rewardGold);
        user->AddVisitor(id);
        if (BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject()) room->JoinVisitor(id, true);
        me->gameObject()->SetActive(false);
    });
}

void UIInviteCharacterPopup::Close_OnClick() {
    if (BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject()) room->JoinVisitor(visitorInfo.id, false);
    gameObject()->SetActive(false);
    // prevMode is the value handed to Init; only 1 makes closing leave the room as well, and any
    // other value keeps the player in it.
    if (prevMode == 1) BaseRoomManager::instance()->Exit();
}
