#pragma once
// A main object's slot: a construction placeholder marks the spot until the object is bought,
// and goes once the object stands there.
#include "meta/BaseItem.h"

class BaseMainItem : public BaseItem {
public:
    void GenerateItem() override;

    Ref<GameObject> construction;

    static void Reflect(TypeBuilder<BaseMainItem>& t);
};
