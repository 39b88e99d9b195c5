/*
 * Translates a key once and puts the result on a label: Start does so for a preset keyword, other
 * code calls Localize with its own key, and the first non-empty key wins.
 */
#include "meta/TesselLocalizeText.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "meta/UiHooks.h"
#include "services/Localization.h"

void TesselLocalizeText::Reflect(TypeBuilder<TesselLocalizeText>& t) {
    t.Field("textComponent", &TesselLocalizeText::textComponent);
    t.Field("keyword", &TesselLocalizeText::keyword);
    t.Method("Localize", &TesselLocalizeText::Localize);
}

void TesselLocalizeText::Start() {
    if (!keyword.empty()) Localize(keyword);
}

void TesselLocalizeText::Localize(const std::string& key) {
    if (_Localized) return;
    // An empty key returns before the flag is set, so a later call with a real key still works.
    if (key.empty()) {
        Log::Warning("Keyword for localization is not initialized");
        return;
    }
    GameObject* label = textComponent.get();
    std::string translated = Localization::Get(key);
    if (!label) {
        Log::Errorf("TesselLocalizeText on '{}': no text object is set, so it has no text label of a supported kind",
                    gameObject()->Path());
    } else if (UiHooks::setText && !UiHooks::setText(label, translated)) {
        Log::Errorf("TesselLocalizeText: '{}' has no text label of a supported kind (a UI text or a text renderer label)",
                    label->Path());
    } else {
        text = translated;
    }
    // Set after a label error too, so a faulty element logs its error once and not on each
    // request.
    _Localized = true;
}
