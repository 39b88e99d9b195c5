#pragma once
// The drill slot of the in-stage item bar: the drill stock, the add mark when it is empty,
// the notice on a retried drill stage, the unlimited mark of the all-items bundle. A tap
// arms the next launch as a drill and spends one from the stock; with none left it offers
// the refill popup (UIItemPopup) when its ad is ready.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class UIItem : public Behaviour {
public:
    void SetInfo();
    void ItemDrill_OnClick();
    void OnDisable() override;

    Ref<Text> text_Count;
    Ref<GameObject> m_count, m_add, m_notice, m_unlimited;
    Ref<GameObject> uiItemPopup;

    static void Reflect(TypeBuilder<UIItem>& t);
};
