#pragma once
// One group of a stage list: its background picture ("Image/GroupUIBG/{bg}" of the group's
// first table row) and a cell per stage of the group, in table order.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Image;
class Item_Stage;
class Text;

class Item_Group : public Behaviour {
public:
    // Fills the cell for group `groupNo` of the current mode; a second call refreshes the
    // stage cells it already has.
    void SetInfo(int groupNo);

    const std::vector<Ref<Item_Stage>>& ItemStages() const { return item_Stages; }

    // Scene references.
    Ref<Image> image_Bg;
    Ref<Transform> tr_content;
    Ref<GameObject> item_Stage;
    // Optional: the group's number ("{0}").
    Ref<Text> text_GroupNo;

    // Run time.
    int groupNo = 1;
    std::vector<Ref<Item_Stage>> item_Stages;

    static void Reflect(TypeBuilder<Item_Group>& t);
};
