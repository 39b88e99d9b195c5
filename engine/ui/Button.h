#pragma once
// A tap target: onClick runs when a finger goes down and comes up on the button (no drag in
// between, see EventSystem.h) while it is interactable. A file binds the calls by name:
//   "onClick": [{"target": "#UIPlay:UIPlay", "method": "RetryStage_OnClick", "arg": 1}]
//
// Fields: "onClick", plus Selectable's.
#include "engine/resources/Event.h"
#include "engine/ui/Selectable.h"

class Button : public Selectable, public IPointerClickHandler {
public:
    EventList onClick;

    void OnPointerClick(PointerEventData& e) override;
    // What a tap does, from code.
    void Press();

    static void Reflect(TypeBuilder<Button>& t);
};
