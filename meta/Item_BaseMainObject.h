#pragma once
// The offer of one main object, floating over the slot where the object will stand: its price
// in gold (or a video), greyed while the player cannot afford it.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

class BaseItem;
class Camera;
class Canvas;
class Text;

class Item_BaseMainObject : public Behaviour {
public:
    // Shows main object `index` (the base item table's Index); the cell's visibility follows
    // the "skin_mfzs" ad readiness afterwards, whatever the price.
    void Setting(int index);
    void Buy_OnClick();
    // Follows the slot on the screen.
    void LateUpdate() override;
    int CurItemIndex() const { return curItemIndex; }

    Ref<GameObject> buyGold, buyAds;
    Ref<Text> price;
    Vector2 offset{0, 0};
    Ref<GameObject> itemEnable, itemDisable, videoIcon;
    int curItemIndex = 0;
    Ref<Camera> cam;
    Ref<Canvas> canvas;
    Ref<BaseItem> target;

    static void Reflect(TypeBuilder<Item_BaseMainObject>& t);

private:
    void Bought();
    int opening_ = 0;
};
