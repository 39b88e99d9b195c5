#pragma once
// One cell of the inventory: a character (Item_Character) or a punch (Item_Punch) of the
// design tables, with what the player may do with it.
//
// State shown (SetInfo): the item's picture over its silhouette; the picture once the item
// may be used or bought (a starter, owned, or completed on the reward bar); the price
// (gold, or a video, the whole cell hidden while no "shop_mfzs" video is ready) while it is
// for sale; one of three backgrounds: selected (equipped), unavailable (not usable yet) or
// available; the new-item badge on a completed reward-bar item.
//
// Acquisition kinds (the table's GetType): 1 starter (usable without being owned, never
// sold), 2 reward-bar item (a silhouette until completed on the bar, then for sale until
// owned), 3 shop item (for sale from the start until owned).
//
// Taps: the cell equips an item the player may use; the gold button buys it when the gold
// is enough (else the gold error popup, nothing taken); the video button grants it after a
// watched "shop_mfzs" video. A new item is equipped at once (ItemGrant). In debug mode every
// tap grants at once, without cost or check.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class Image;
class Text;

// What a cell reads of its table row (characters and punches alike).
struct InventoryRow {
    int id = 0;
    std::string image;
    int getType = 0;
    PriceType priceType = PriceType::None;
    int price = 0;
};

class Item_Inventory : public Behaviour {
public:
    // Scene references of the cell template.
    Ref<Image> image_Item;       // the picture
    Ref<Image> image_Silhouette; // the same picture, tinted, under it
    Ref<GameObject> btn_Gold;    // gold price button
    Ref<Text> text_Price;
    Ref<GameObject> btn_Ads;     // video price button
    Ref<GameObject> videoIcon;
    Ref<GameObject> bg_Selected, bg_Available, bg_Unavailable;
    Ref<GameObject> noti;        // the new-item badge

    void Refresh();
    void Select_OnClick();
    void BuyGold_OnClick();
    void BuyAds_OnClick();
    // Debug mode: the item is granted at once, without cost or check.
    void SetDebugMode();

    int Id() const { return row_.id; }
    const InventoryRow& Row() const { return row_; }
    virtual ItemType Kind() const = 0;

    static void Reflect(TypeBuilder<Item_Inventory>& t);

protected:
    void Show(const InventoryRow& row);
    // "Image/Character/" or "Image/Punch/".
    virtual std::string PictureFolder() const = 0;
    virtual Color SilhouetteColor() const = 0;
    // The analytics parameter of a gold purchase ("Character", "Punch").
    virtual const char* BuyItemKey() const = 0;

private:
    bool Owned() const;
    bool Completed() const; // in the reward bar's completed list of its kind
    bool Equipped() const;
    bool Starter() const { return row_.getType == 1; }
    void ShowPrice();

    InventoryRow row_;
};
