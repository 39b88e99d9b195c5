/*
 * Fills the buy cells of the base room from the lists of BaseRoomManager and handles the buttons
 * that leave the room. Init runs on entry and sets up both kinds of cell; after a purchase
 * RefreshObjectItems updates them without making new ones. Purchases, ownership and the stage
 * change itself stay with the managers, so the cells are only a view of their state. Both exit
 * buttons first ask Leaving, so that a second tap during a stage change does nothing.
 */
#include "meta/UIBaseRoom.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/ModeUnlockFlow.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"
#include "meta/Item_BaseMainObject.h"
#include "meta/Item_BaseSubObject.h"
#include "meta/UIInviteCharacterPopup.h"

#include <algorithm>

void UIBaseRoom::Reflect(TypeBuilder<UIBaseRoom>& t) {
    t.Field("mainObjectTransform", &UIBaseRoom::mainObjectTransform);
    t.Field("item_baseSubObjects", &UIBaseRoom::item_baseSubObjects);
    t.Field("uiInviteCharacterPopup", &UIBaseRoom::uiInviteCharacterPopup);
    t.Field("subObjectsDone", &UIBaseRoom::subObjectsDone);
    t.Method("BaseRoomExit_OnClick", &UIBaseRoom::BaseRoomExit_OnClick);
    t.Method("NextLevel_OnClick", &UIBaseRoom::NextLevel_OnClick);
}

void UIBaseRoom::Init() {
    // All pooled cells are hidden first, because this visit may need fewer than the last: with
    // five cells and three buyable objects, cells 0 to 2 are shown again below and the other two
    // stay hidden.
    for (auto& cell : item_baseMainObjects)
        if (Item_BaseMainObject* c = cell.get()) c->gameObject()->SetActive(false);
    const std::vector<int> mains = BaseRoomManager::instance()->GetBuyableMainObjectList();
    for (size_t k = 0; k < mains.size(); ++k) {
        if (k >= item_baseMainObjects.size()) {
            auto prefab = Resources::Load<PrefabAsset>(kMainCellPath);
            GameObject* go = prefab ? Prefab::Instantiate(prefab, mainObjectTransform.get()) : nullptr;
            Item_BaseMainObject* cell = go ? go->GetComponent<Item_BaseMainObject>() : nullptr;
            // Every further cell would come from the same prefab, so one failure ends the loop;
            // the cells made so far stay usable.
            if (!cell) break;
            item_baseMainObjects.emplace_back(cell);
        }
        if (Item_BaseMainObject* cell = item_baseMainObjects[k].get()) {
            cell->Setting(mains[k]);
            cell->gameObject()->SetActive(true);
        }
    }
    SetSubCells();
    // Init hides the invitation, so OpenInvitePopup has to be called after it, not before.
    if (UIInviteCharacterPopup* invite = uiInviteCharacterPopup.get()) invite->gameObject()->SetActive(false);
    // Zero means that no prize is waiting, and no flight is started.
    if (const int prize = BaseRoomManager::instance()->GetSubItem()) StartCoroutine(FlyToPrize(prize));
}

Routine UIBaseRoom::FlyToPrize(int id) {
    co_await WaitForSeconds(kPrizeFlightDelay);
    // The room is looked up after the wait, since it may be gone by then. Prize ids count from 1
    // and the effect takes an index from 0: id 3 flies to index 2.
    if (BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject()) room->GenerateItemEffect(BaseItemType::Sub, id - 1);
}

void UIBaseRoom::SetSubCells() {
    const std::vector<int> subs = BaseRoomManager::instance()->GetBuyableSubObjectList();
    // The scene fixes the number of cells. With two offers and three cells, the first two are set
    // and shown and the third is hidden; offers beyond the last cell are not shown.
    for (size_t j = 0; j < item_baseSubObjects.size(); ++j) {
        Item_BaseSubObject* cell = item_baseSubObjects[j].get();
        if (!cell) continue;
        if (j < subs.size()) cell->Setting(subs[j]);
        cell->gameObject()->SetActive(j < subs.size());
    }
    if (GameObject* done = subObjectsDone.get()) done->SetActive(subs.empty());
}

void UIBaseRoom::OpenInvitePopup(int prevMode, int visitorId) {
    UIInviteCharacterPopup* invite = uiInviteCharacterPopup.get();
    if (!invite) return;
    invite->gameObject()->SetActive(true);
    invite->Init(prevMode, visitorId);
}

void UIBaseRoom::RefreshObjectItems() {
    SetSubCells();
    const auto& owned = UserDataManager::instance()->MainBaseItemList();
    // Unlike the sub row, main cells are not dealt out again: each keeps its item, so the
    // remaining cells do not change objects after a purchase. This loop only hides cells; showing
    // them is left to Init.
    for (auto& cell : item_baseMainObjects) {
        Item_BaseMainObject* c = cell.get();
        if (!c) continue;
        c->Setting(c->CurItemIndex());
        // A cell of an object already standing in the room is not offered again: buying it
        // twice would take the gold and give nothing.
        if (std::find(owned.begin(), owned.end(), c->CurItemIndex()) != owned.end()) c->gameObject()->SetActive(false);
    }
}

// Once a way out has been taken, the stage change under way owns the screen.
bool UIBaseRoom::Leaving() const { return StageManager::instance()->isLoading || !gameObject()->activeInHierarchy(); }

void UIBaseRoom::BaseRoomExit_OnClick() {
    if (Leaving()) return;
    BaseRoomManager::instance()->Exit();
}

void UIBaseRoom::NextLevel_OnClick() {
    if (Leaving()) return;
    UserDataManager* user = UserDataManager::instance();
    int mode = user->GetLastPlayMode();
    // The challenge has no next level to enter from here: the lobby is told to go to mode 3, and
    // the room is left by the plain exit.
    if (mode == 3) {
        if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->SetGotoPlayMode(3);
        BaseRoomManager::instance()->Exit();
        return;
    }
    // After the last stage of a mode comes the next mode, once it is open (after mode 2
    // comes mode 4: mode 3 is the challenge).
    const int next = ModeUnlockFlow::NextMode(mode);
    const auto& thresholds = StageManager::instance()->modeUnLockClearStageNo;
    // All three conditions must hold, or the player stays in the current mode. From mode 2 the
    // next is 4, so the threshold list needs at least four entries; its size is tested before the
    // unlock state is asked for.
    if (user->GetModeLastClearStageNo(mode) >= TableManager::instance()->GetModeStageCount(mode) &&
        static_cast<int>(thresholds.size()) >= next && user->GetUnLockMode(next) == 1)
        mode = next;
    BaseRoomManager::instance()->Exit_NextLevel(mode);
}
