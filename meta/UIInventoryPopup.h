#pragma once
// The inventory of the lobby: a character tab and a punch tab, each a list with one cell per
// row of its design table, in table order (Item_Character, Item_Punch). Open(kind) builds
// the list of that tab afresh, marks the tab buttons (the open one in its button's selected
// colour, the other in its disabled colour), shows the other tab's badge while its badge
// list has entries, and then clears the badge list of the open tab: the cells were built
// first, so a newly earned item shows its badge on the first opening of its tab and on no
// later one.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Button;
class Item_Character;
class Item_Punch;

class UIInventoryPopup : public Behaviour {
public:
    void Open(ItemType type);
    void TabCh_OnClick();
    void TabPunch_OnClick();
    void Close_OnClick();
    void RefeshCh();
    void RefeshPunch();

    ItemType OpenType() const { return itemType; }

    // Scene references.
    Ref<Transform> tr_content;            // the list's content area
    Ref<Item_Character> item_Character;   // cell templates
    Ref<Item_Punch> item_Punch;
    Ref<Button> btn_TabCh, btn_TabPunch;
    Ref<GameObject> noti_TabCh, noti_TabPunch;

    // Run time.
    std::vector<Ref<Item_Character>> item_Characters;
    std::vector<Ref<Item_Punch>> item_Hammers;
    ItemType itemType = ItemType::Ch;

    static void Reflect(TypeBuilder<UIInventoryPopup>& t);

private:
    void ClearContent();
    void SetTabColours(ItemType open);
    template <typename Cell, typename Row>
    void BuildList(Cell* templ, const std::vector<Row>& rows, std::vector<Ref<Cell>>& live);
};
