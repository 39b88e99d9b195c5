/*
 * Flips a flag on a click and shows or hides the graphic by the alpha of its tint, which OnEnable
 * applies again.
 */
#include "engine/ui/Toggle.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Graphic.h"

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetTint(Color(1, 1, 1, isOn_ ? 1.0f : 0.0f));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    // An unchanged value runs no listeners.
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    // Loading isOn goes through the quiet setter, so reading a file does not run onValueChanged.
    t.Property<bool>("isOn", [](const Toggle& x) { return x.isOn(); }, [](Toggle& x, const bool& v) { x.SetIsOnWithoutNotify(v); });
    t.Field("graphic", &Toggle::graphic);
    t.Field("onValueChanged", &Toggle::onValueChanged);
}
