#pragma once
// Pooled visual effects by type.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class EffectManager : public SceneSingleton<EffectManager> {
public:
    void LoadeEffects() {}
    static void Reflect(TypeBuilder<EffectManager>&) {}
};
