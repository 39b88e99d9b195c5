/*
 * Shows a sub object for sale in gold and sells it on a tap. Setting binds an index and fills in
 * price, picture and the affordable or greyed look; BuyGold_OnClick looks the row up again by that
 * index, takes the gold, records the object and lets the room and the base screen show it.
 */
#include "meta/Item_BaseSubObject.h"

#include "core/UIManager.h"
#include "data/NumberFormat.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"
#include "meta/UIBaseRoom.h"
#include "services/MarloKit.h"

#include <string>

void Item_BaseSubObject::Reflect(TypeBuilder<Item_BaseSubObject>& t) {
    t.Field("item", &Item_BaseSubObject::item);
    t.Field("price", &Item_BaseSubObject::price);
    t.Field("itemEnable", &Item_BaseSubObject::itemEnable);
    t.Field("itemDisable", &Item_BaseSubObject::itemDisable);
    t.Method("BuyGold_OnClick", &Item_BaseSubObject::BuyGold_OnClick);
}

void Item_BaseSubObject::Setting(int index) {
    curItemIndex = index;
    const TableBaseItemInfo* row = TableManager::instance()->GetBaseItemInfo(BaseItemType::Sub, index);
    // Without a row the cell keeps its previous look, but the new index is already bound, so a tap
    // finds no row either and does nothing.
    if (!row) return;
    if (Text* p = price.get()) p->text = FormatN0(row->price);
    if (Image* picture = item.get())
        if (auto sprite = Resources::Load<Sprite>("Image/SubObject/" + row->image)) picture->sprite = sprite;
    const bool affordable = UserDataManager::instance()->Gold() >= row->price;
    for (auto& g : itemEnable)
        if (GameObject* o = g.get()) o->SetActive(affordable);
    for (auto& g : itemDisable)
        if (GameObject* o = g.get()) o->SetActive(!affordable);
}

void Item_BaseSubObject::BuyGold_OnClick() {
    const TableBaseItemInfo* row = TableManager::instance()->GetBaseItemInfo(BaseItemType::Sub, curItemIndex);
    if (!row) return;
    UserDataManager* user = UserDataManager::instance();
    // Checked again at the tap, because the look set by Setting is a snapshot and gold may have
    // changed since.
    if (user->Gold() < row->price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    MarloKit::LogEvent("BuyItem", {{"BaseSub", std::to_string(curItemIndex)}});
    user->UseGold(row->price);
    // Recorded before the screen refreshes below, so that the refresh works from the new
    // ownership.
    user->AddSubBaseItem(curItemIndex);
    if (BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject())
        room->GenerateItemEffect(BaseItemType::Sub, curItemIndex - 1);
    if (GameObject* screen = UIManager::instance()->UiBaseRoom())
        if (UIBaseRoom* base = screen->GetComponent<UIBaseRoom>()) base->RefreshObjectItems();
}
