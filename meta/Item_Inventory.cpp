/*
 * Works out what an inventory cell shows and what a tap on it may do. Derived cells pass their
 * table row to Show, which keeps a copy and derives the look from the user data; Refresh repeats
 * this with the same copy. The tap handlers ask the same ownership questions again before acting,
 * then hand over to ItemGrant, which changes the user data and refreshes the cells. Kind() selects
 * the character or the punch side of that data throughout.
 */
#include "meta/Item_Inventory.h"

#include "core/GameManager.h"
#include "core/UIManager.h"
#include "data/NumberFormat.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ItemGrant.h"
#include "meta/KavoManager.h"
#include "services/MarloKit.h"

#include <algorithm>

void Item_Inventory::Reflect(TypeBuilder<Item_Inventory>& t) {
    t.Field("image_Item", &Item_Inventory::image_Item);
    t.Field("image_Silhouette", &Item_Inventory::image_Silhouette);
    t.Field("btn_Gold", &Item_Inventory::btn_Gold);
    t.Field("text_Price", &Item_Inventory::text_Price);
    t.Field("btn_Ads", &Item_Inventory::btn_Ads);
    t.Field("videoIcon", &Item_Inventory::videoIcon);
    t.Field("bg_Selected", &Item_Inventory::bg_Selected);
    t.Field("bg_Available", &Item_Inventory::bg_Available);
    t.Field("bg_Unavailable", &Item_Inventory::bg_Unavailable);
    t.Field("noti", &Item_Inventory::noti);
    t.Method("Refresh", &Item_Inventory::Refresh);
    t.Method("Select_OnClick", &Item_Inventory::Select_OnClick);
    t.Method("BuyGold_OnClick", &Item_Inventory::BuyGold_OnClick);
    t.Method("BuyAds_OnClick", &Item_Inventory::BuyAds_OnClick);
    t.Method("SetDebugMode", &Item_Inventory::SetDebugMode);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
bool DebugMode() { return GameManager::IsInstance() && GameManager::instance()->IsDebugMode(); }
bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
} // namespace

bool Item_Inventory::Owned() const {
    UserDataManager* user = UserDataManager::instance();
    return Kind() == ItemType::Ch ? user->IsHaveCh(row_.id) : user->IsHavePunch(row_.id);
}

bool Item_Inventory::Completed() const {
    UserDataManager* user = UserDataManager::instance();
    return Kind() == ItemType::Ch ? user->IsMaxStepCh(row_.id) : user->IsMaxStepPunch(row_.id);
}

bool Item_Inventory::Equipped() const {
    UserDataManager* user = UserDataManager::instance();
    return row_.id == (Kind() == ItemType::Ch ? user->EquipChId() : user->EquipPunchId());
}

void Item_Inventory::Show(const InventoryRow& row) {
    row_ = row;
    // Everything optional is switched off first, because cells are shown again with other states
    // and the code below mostly switches things on.
    SetShown(bg_Selected, false);
    SetShown(bg_Available, false);
    SetShown(bg_Unavailable, false);
    // A picture that is not there leaves what the template shows.
    if (std::shared_ptr<Sprite> picture = Resources::Load<Sprite>(PictureFolder() + row.image)) {
        if (Image* img = image_Item.get()) img->sprite = picture;
        if (Image* shadow = image_Silhouette.get()) {
            shadow->sprite = picture;
            shadow->color = SilhouetteColor();
        }
    }
    if (Image* img = image_Item.get()) img->gameObject()->SetActive(false);
    SetShown(btn_Gold, false);
    SetShown(btn_Ads, false);
    SetShown(noti, false);

    UserDataManager* user = UserDataManager::instance();
    const bool completed = Completed();
    // The picture appears over the silhouette for items that are usable or completed; shop items
    // get theirs further down.
    if (Starter() || Owned() || completed)
        if (Image* img = image_Item.get()) img->gameObject()->SetActive(true);
    const auto& badges = Kind() == ItemType::Ch ? user->ChNotiList() : user->PunchNotiList();
    // The badge needs both conditions: an id left in the badge list shows nothing once the item is
    // no longer completed.
    if (completed && Contains(badges, row_.id)) SetShown(noti, true);

    const bool onOffer = completed;
    bool priced = false;
    if (row_.getType == ItemGrant::kShop) {
        if (Image* img = image_Item.get()) img->gameObject()->SetActive(true);
        // A shop item has a price until it is owned, and a completed item of whatever kind has one
        // too. For example, an unowned item with getType 3, PriceType::Gold and price 500 shows
        // its picture, the gold button and the unavailable background.
        priced = onOffer || !Owned();
    } else {
        // For a getType 2 item, not completed means no price: unowned, it stays a silhouette on
        // the unavailable background; owned, it is available or selected.
        priced = onOffer;
    }
    if (priced) {
        ShowPrice();
        SetShown(bg_Unavailable, true);
        // A priced cell stops here, so it does not also receive the selected or available
        // background.
        return;
    }
    // Equipped is tested first because an equipped item is normally owned or a starter as well and
    // would otherwise show as merely available.
    if (Equipped()) SetShown(bg_Selected, true);
    else if (!Owned() && !Starter()) SetShown(bg_Unavailable, true);
    else SetShown(bg_Available, true);
}

void Item_Inventory::ShowPrice() {
    switch (row_.priceType) {
    case PriceType::Gold:
        SetShown(btn_Gold, true);
        if (Text* t = text_Price.get()) t->text = FormatN0(row_.price);
        break;
    case PriceType::Ads:
        SetShown(btn_Ads, true);
        // The whole cell goes while no video is ready to pay for it.
        if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("shop_mfzs", gameObject(), videoIcon.get());
        break;
    default:
        break;
    }
}

// Reads the user data anew but not the table; a changed table row needs SetInfo on the derived
// cell.
void Item_Inventory::Refresh() { Show(row_); }

void Item_Inventory::Select_OnClick() {
    if (DebugMode()) {
        SetDebugMode();
        return;
    }
    if (Equipped()) return;
    if (!Owned() && !Starter()) return;
    ItemGrant::Equip(Kind(), row_.id);
}

void Item_Inventory::BuyGold_OnClick() {
    if (DebugMode()) {
        SetDebugMode();
        return;
    }
    // A reward bar item can be bought only while it is on the completed list, even if a stale
    // button is tapped.
    if (row_.getType == ItemGrant::kRewardBar && !Completed()) return;
    // An item already usable must not be charged for again; a punch tap refreshes the cells
    // instead, which clears an outdated price.
    if (Owned() || Starter()) {
        if (Kind() == ItemType::Punch) ItemGrant::RefreshCells(ItemType::Punch);
        return;
    }
    UserDataManager* user = UserDataManager::instance();
    if (user->Gold() < row_.price) {
        UIManager::instance()->SetErrorPopup(ErrorType::Gold);
        return;
    }
    MarloKit::LogEvent("BuyItem", {{BuyItemKey(), std::to_string(row_.id)}});
    // Gold is taken before the grant, since Grant itself knows no price and makes the cells
    // redraw.
    user->UseGold(row_.price);
    ItemGrant::Grant(Kind(), row_.id);
}

void Item_Inventory::BuyAds_OnClick() {
    if (Owned()) {
        if (Kind() == ItemType::Punch) ItemGrant::RefreshCells(ItemType::Punch);
        return;
    }
    // Checked before the video starts, so the player does not watch one for an item that is not
    // yet on offer.
    if (row_.getType == ItemGrant::kRewardBar && !Completed()) return;
    KavoManager* k = KavoManager::instance.get();
    if (!k) return;
    // The cell may be rebuilt while the video plays: the grant names the item, not the cell.
    const ItemType kind = Kind();
    const int id = row_.id;
    k->OnShowAd("shop_mfzs", [kind, id] { ItemGrant::Grant(kind, id); });
}

void Item_Inventory::SetDebugMode() { ItemGrant::Grant(Kind(), row_.id); }
