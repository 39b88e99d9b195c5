/*
 * Pointer clicks and direct calls share one path, which invokes onClick only while enabled and
 * interactable.
 */
#include "engine/ui/Button.h"

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}
