#pragma once
// A text element that replaces its text, once, with the translation of a key from the
// publisher's string table. Later requests are ignored, even with another key.
//
// The label itself is the UI toolkit's: the text goes through UiHooks::setText. Until the
// UI side sets that hook the element only keeps the translated text (`text`).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class GameObject;
class Transform;

class TesselLocalizeText : public Behaviour {
public:
    Ref<GameObject> textComponent;   // the object that carries the label
    Ref<Transform> parent;           // the stage marker that asked for it (set by the in-stage screen)
    bool _Localized = false;
    // Optional: a key localised when the element starts (static labels of the screens).
    std::string keyword;
    // The translation that was set.
    std::string text;

    void Localize(const std::string& key);
    void Start() override;

    static void Reflect(TypeBuilder<TesselLocalizeText>& t);
};
