/*
 * Gives the player characters and punches and puts them into use, keeping user data, the running
 * stage and the inventory popup in step. Grant and Equip write the user data first and then call
 * ShowEquipped and RefreshCells, which update whatever is present and return quietly when the
 * stage, player or popup is absent. Kinds other than Ch and Punch are ignored throughout.
 */
#include "meta/ItemGrant.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "meta/UIInventoryPopup.h"
#include "world/Player.h"

namespace {
bool Owned(ItemType kind, int id) {
    UserDataManager* user = UserDataManager::instance();
    return kind == ItemType::Ch ? user->IsHaveCh(id) : user->IsHavePunch(id);
}
int Equipped(ItemType kind) {
    UserDataManager* user = UserDataManager::instance();
    return kind == ItemType::Ch ? user->EquipChId() : user->EquipPunchId();
}
bool Collectable(ItemType kind) { return kind == ItemType::Ch || kind == ItemType::Punch; }
} // namespace

// Granting character 7 while 3 is equipped adds 7, equips it, shows it and redraws the cells. If 7
// is equipped already, the equip step is skipped and the cells are still redrawn.
void ItemGrant::Grant(ItemType kind, int id) {
    if (!Collectable(kind)) return;
    UserDataManager* user = UserDataManager::instance();
    if (kind == ItemType::Ch) user->AddCharacter(id);
    else user->AddPunch(id);
    user->RemoveMaxStep(kind, id);
    // Ownership is read back after the add, so an id the user data did not take is not equipped.
    if (Equipped(kind) != id && Owned(kind, id)) {
        user->EquipItem(kind, id);
        ShowEquipped(kind);
    }
    RefreshCells(kind);
}

// Unlike Grant, this equips the id it is given without asking whether it is owned.
void ItemGrant::Equip(ItemType kind, int id) {
    if (!Collectable(kind)) return;
    UserDataManager::instance()->EquipItem(kind, id);
    if (kind == ItemType::Ch) {
        RefreshCells(kind);
        ShowEquipped(kind);
    } else {
        ShowEquipped(kind);
        RefreshCells(kind);
    }
}

void ItemGrant::ShowEquipped(ItemType kind) {
    if (kind == ItemType::Ch) {
        if (!StageManager::IsInstance()) return;
        Stage* stage = StageManager::instance()->CurrentStage();
        if (!stage) return;
        // A stage that has its result (or whose character died) keeps the one it has: the
        // next stage shows the new one.
        Player* player = GameManager::IsInstance() ? GameManager::instance()->GetPlayer() : nullptr;
        if (stage->IsResult() || (player && player->isDie)) return;
        stage->SetStagePlayer();
    } else if (kind == ItemType::Punch) {
        if (!GameManager::IsInstance()) return;
        if (Player* player = GameManager::instance()->GetPlayer()) player->SetPunch();
    }
}

// The popup is reached through the lobby, so each link may be null; without it there are no cells
// to redraw.
void ItemGrant::RefreshCells(ItemType kind) {
    if (!UIManager::IsInstance()) return;
    UILobby* lobby = UIManager::instance()->UiLobby();
    GameObject* go = lobby ? lobby->UiInventoryPopup() : nullptr;
    UIInventoryPopup* inventory = go ? go->GetComponent<UIInventoryPopup>() : nullptr;
    if (!inventory) return;
    if (kind == ItemType::Ch) inventory->RefeshCh();
    else if (kind == ItemType::Punch) inventory->RefeshPunch();
}
