#pragma once
// One line of the effect manager's list: which template shows an effect type and how long
// an instance stays out before it goes back to the pool.
#include "core/GameEnums.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"

#include <memory>

struct EffectData {
    EffectType effectType = EffectType::PunchExplosion;
    std::shared_ptr<PrefabAsset> effectTemplate; // "template" in files
    float duration = 1.0f;                       // seconds

    static void Reflect(RecordBuilder<EffectData>& r) {
        r.Field("effectType", &EffectData::effectType);
        r.Field("template", &EffectData::effectTemplate);
        r.Field("duration", &EffectData::duration);
    }
};
