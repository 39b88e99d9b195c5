#pragma once
// An inventory cell of a punch (see Item_Inventory for what it shows and does). Its
// silhouette is black.
#include "data/TableManager.h"
#include "meta/Item_Inventory.h"

class Item_Punch : public Item_Inventory {
public:
    void SetInfo(const TablePunchInfo& row);
    ItemType Kind() const override { return ItemType::Punch; }

    // The bound row.
    TablePunchInfo PunchInfo;

    static void Reflect(TypeBuilder<Item_Punch>&) {}

protected:
    std::string PictureFolder() const override { return "Image/Punch/"; }
    Color SilhouetteColor() const override { return Color(0, 0, 0, 1); }
    const char* BuyItemKey() const override { return "Punch"; }
};
