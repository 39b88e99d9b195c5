/*
 * Places a purchase offer over a slot of the base room and carries the purchase out. Setting binds
 * an object index, reads its table row and finds the camera, canvas and slot; LateUpdate then uses
 * those three to keep the cell on its slot. A tap goes through Buy_OnClick, which takes gold at
 * once or waits for a video, and both paths end in Bought. The counter opening_ ties a pending
 * video to the binding it was started for.
 */
#include "meta/Item_BaseMainObject.h"

#include "core/UIManager.h"
#include "data/NumberFormat.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "meta/BaseItem.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"
#include "meta/KavoManager.h"
#include "meta/UIBaseRoom.h"
#include "services/MarloKit.h"
#include "world/CommonFunc.h"

#include <string>

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

UIBaseRoom* BaseScreen() {
    GameObject* screen = UIManager::instance()->UiBaseRoom();
    return screen ? screen->GetComponent<UIBaseRoom>() : nullptr;
}
} // namespace

void Item_BaseMainObject::Reflect(TypeBuilder<Item_BaseMainObject>& t) {
    t.Field("buyGold", &Item_BaseMainObject::buyGold);
    t.Field("buyAds", &Item_BaseMainObject::buyAds);
    t.Field("price", &Item_BaseMainObject::price);
    t.Field("offset", &Item_BaseMainObject::offset);
    t.Field("itemEnable", &Item_BaseMainObject::itemEnable);
    t.Field("itemDisable", &Item_BaseMainObject::itemDisable);
    t.Field("videoIcon", &Item_BaseMainObject::videoIcon);
    t.Method("Buy_OnClick", &Item_BaseMainObject::Buy_OnClick);
}

void Item_BaseMainObject::Setting(int index) {
    // A new number for each binding makes a video answer still pending from an earlier one stale,
    // even when the same index is bound again.
    ++opening_;
    curItemIndex = index;
    Show(buyGold, false);
    Show(buyAds, false);
    const TableBaseItemInfo* row = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, index);
    // Only a gold price is compared with the player's gold, so a video offer keeps the enabled
    // look.
    bool affordable = true;
    if (row && row->priceType == PriceType::Ads) {
        Show(buyAds, true);
    } else if (row && row->priceType == PriceType::Gold) {
        if (Text* p = price.get()) p->text = FormatN0(row->price);
        Show(buyGold, true);
        affordable = UserDataManager::instance()->Gold() >= row->price;
    }
    BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
    cam = Ref<Camera>(room ? room->BaseRoomCamera() : nullptr);
    GameObject* canvasObject = UIManager::instance()->m_uiCanvas.get();
    canvas = Ref<Canvas>(canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr);
    // Slots count one below the table's index: object 3 belongs to slot 2.
    target = Ref<BaseItem>(room ? room->GetBaseItem(BaseItemType::Main, index - 1) : nullptr);
    Show(itemEnable, affordable);
    Show(itemDisable, !affordable);
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("skin_mfzs", gameObject(), videoIcon.get());
    // Places the cell now instead of leaving it at its previous position until the next frame's
    // pass.
    LateUpdate();
}

void Item_BaseMainObject::LateUpdate() {
    Camera* c = cam.get();
    Canvas* cv = canvas.get();
    BaseItem* slot = target.get();
    Transform* parent = transform()->parent();
    if (!c || !cv || !slot || !parent) return;
    // The slot's point on the canvas, carried into this cell's parent (the same plane).
    const Vector2 onCanvas = CommonFunc::WorldToUISpace(c, cv, slot->transform()->position(), 0, 0);
    const Vector3 world = cv->transform()->TransformPoint(Vector3(onCanvas, 0));
    const Vector3 local = parent->InverseTransformPoint(world);
    // The offset is added after the conversion, so it is measured in the parent's local units, not
    // in world units.
    transform()->SetLocalPosition(Vector3(local.x + offset.x, local.y + offset.y, 0));
}

// Payment must be settled before this runs, as it checks nothing. The object is recorded before
// the screen refreshes, so the refresh can already count it as bought.
void Item_BaseMainObject::Bought() {
    BaseRoom* room = BaseRoomManager::instance()->BaseRoomObject();
    UserDataManager::instance()->AddMainBaseItem(curItemIndex);
    if (room) room->GenerateItemEffect(BaseItemType::Main, curItemIndex - 1);
    if (UIBaseRoom* screen = BaseScreen()) screen->RefreshObjectItems();
    gameObject()->SetActive(false);
}

void Item_BaseMainObject::Buy_OnClick() {
    const TableBaseItemInfo* row = TableManager::instance()->GetBaseItemInfo(BaseItemType::Main, curItemIndex);
    if (!row) return;
    UserDataManager* user = UserDataManager::instance();
    if (row->priceType == PriceType::Ads) {
        KavoManager* k = KavoManager::instance.get();
        if (!k) return;
        Ref<Item_BaseMainObject> self(this);
        const int at = opening_, index = curItemIndex;
        k->OnShowAd("skin_mfzs", [self, at, index] {
            Item_BaseMainObject* me = self.get();
            // Nothing for a late answer once the cell shows another object.
            if (!me || me->opening_ != at || me->curItemIndex != index) return;
            // Uses up this binding: a repeated answer to the same video finds another number and
            // grants nothing.
            ++me->opening_;
            me->Bought();
        });
        return;
    }
    if (row->priceType != PriceType::Gold) return;
    // A balance equal to the price is enough: with a price of 500, 500 gold buys and 499 opens the
    // popup.
    if (user->Gold() < row->price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    MarloKit::LogEvent("BuyItem", {{"BaseMain", std::to_string(curItemIndex)}});
    user->UseGold(row->price);
    Bought();
}
