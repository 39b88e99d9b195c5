#pragma once
// A slot of the home base room: where one furniture item or one punch stands. The slot knows
// its kind and its number within the kind (the base item table's "Index", or the punch id for
// a stand) and creates its item from the tables on demand. The item node stays hidden until
// the item exists.
//
// Slots are numbered by their place in the room's lists (position i is number i + 1), set by
// BaseRoom::Initialize.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class BaseObject : public Behaviour {
public:
    virtual void Initialize(BaseItemType type, int index);
    // Puts the slot back to its resting look before the room is shown (nothing for a stand).
    virtual void Clear() {}
    // Creates the item under the item node when it does not exist yet, and shows the node.
    virtual void GenerateItem();

    BaseItemType GetBaseItemType() const { return baseItemType; }
    int BaseItemIndex() const { return baseItemIndex; }
    GameObject* Item() const { return item.get(); }

    Ref<Transform> itemTransform;
    BaseItemType baseItemType = BaseItemType::None;
    int baseItemIndex = 0;
    Ref<GameObject> item;

    static void Reflect(TypeBuilder<BaseObject>& t);

protected:
    // The resource path of this slot's item, or empty (logged) when the tables have no row.
    std::string ItemPath() const;
};
