#pragma once
// A marker placed in a stage: when the stage starts it asks the in-stage screen to show a
// localised caption or speech bubble at the marker's position, and it can take it away.
// A marker with an empty keyword does nothing.
//
// The screen manager's two calls are reached through `showText` / `hideText`, which the
// screen side sets (UIManager::SetLocalizeUITextOn / SetLocalizeUITextOff).
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

#include <functional>
#include <string>

class Transform;

class LocalizeUIText : public Behaviour {
public:
    LocalizeUITextType textType = LocalizeUITextType::Text;
    std::string keyword;

    void ActiveOn();
    void ActiveOff();

    static inline std::function<void(LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 position)>
        showText;
    static inline std::function<void(Transform* parent)> hideText;

    static void Reflect(TypeBuilder<LocalizeUIText>& t);
};
