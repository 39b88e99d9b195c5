/*
 * Tints a widget's target graphic from two facts: whether it may be operated and whether a finger
 * holds it. The pointer handlers change the pressed flag and then call UpdateTransition, which
 * works the tint out afresh. LateUpdate calls it again each frame, and disabling the widget clears
 * both the flag and the tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void ColorBlock::Reflect(RecordBuilder<ColorBlock>& r) {
    r.Field("normalColor", &ColorBlock::normalColor);
    r.Field("pressedColor", &ColorBlock::pressedColor);
    r.Field("disabledColor", &ColorBlock::disabledColor);
    r.Field("selectedColor", &ColorBlock::selectedColor);
}

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::EffectAt(transform()).interactable; }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateTransition();
}

// Clears the flag without asking IsInteractable, so a widget switched off while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateTransition();
}

void Selectable::UpdateTransition() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    if (transition != SelectableTransition::ColorTint) {
        g->SetTint(Color::White());
        return;
    }
    const bool on = IsInteractable();
    // Disabled is tested first: a held widget whose group is switched off shows disabledColor, not
    // pressedColor.
    g->SetTint(!on ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor);
}

void Selectable::Awake() {
    // A reference already set is kept; only an empty one falls back to the same object's graphic.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { UpdateTransition(); }

void Selectable::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(Color::White());
}

// The switch and the groups above may change from anywhere; follow them once a frame.
void Selectable::LateUpdate() { UpdateTransition(); }

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("colors", &Selectable::colors);
}
