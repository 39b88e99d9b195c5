#pragma once
// An on/off switch: a tap flips isOn, shows `graphic` (the check mark) only while on and
// runs onValueChanged with the new value.
//
// Fields: "isOn", "graphic" ("#path:Image"), "onValueChanged", plus Selectable's.
#include "engine/resources/Event.h"
#include "engine/ui/Selectable.h"

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    EventListOf<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void ShowGraphic();
    bool isOn_ = true;
};
