#pragma once
// The offer of one sub object in the base screen's row: its picture and price in gold.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Image;
class Text;

class Item_BaseSubObject : public Behaviour {
public:
    void Setting(int index);
    // Sub objects are sold for gold only, whatever the table's price type says.
    void BuyGold_OnClick();
    int CurItemIndex() const { return curItemIndex; }

    Ref<Image> item;
    Ref<Text> price;
    std::vector<Ref<GameObject>> itemEnable, itemDisable;
    int curItemIndex = 0;

    static void Reflect(TypeBuilder<Item_BaseSubObject>& t);
};
