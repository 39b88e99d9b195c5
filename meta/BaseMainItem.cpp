/*
 * Removes the placeholder after the inherited creation step, and only if an item now exists.
 */
#include "meta/BaseMainItem.h"

#include "engine/scene/GameObject.h"

void BaseMainItem::Reflect(TypeBuilder<BaseMainItem>& t) { t.Field("construction", &BaseMainItem::construction); }

void BaseMainItem::GenerateItem() {
    BaseItem::GenerateItem();
    if (item && construction) Object::Destroy(construction.get());
}
