#pragma once
// An inventory cell of a character (see Item_Inventory for what it shows and does). Its
// silhouette is grey.
#include "data/TableManager.h"
#include "meta/Item_Inventory.h"

class Item_Character : public Item_Inventory {
public:
    void SetInfo(const TableChInfo& row);
    ItemType Kind() const override { return ItemType::Ch; }

    // The bound row.
    TableChInfo chInfo;

    static void Reflect(TypeBuilder<Item_Character>&) {}

protected:
    std::string PictureFolder() const override { return "Image/Character/"; }
    Color SilhouetteColor() const override { return Color(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1.0f); }
    const char* BuyItemKey() const override { return "Character"; }
};
