#pragma once
// Visual effects by type, from pools. Each type has one line in `m_effectList` (template
// and duration, set in the start scene). CreateEffect takes an idle instance of the type
// (or makes one), shows it at a place and takes it back after the duration; nothing is
// destroyed during play. The China edition shows no blood: BloodExplosion and BloodDrip
// give none.
//
// Ownership: idle instances live inactive under the manager; shown ones live where they
// were put (detached, or attached to the object they follow). A shown instance destroyed
// with its parent simply drops out of the lists (they hold Refs).
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "world/EffectData.h"

#include <map>
#include <vector>

class Effect;

class EffectManager : public SceneSingleton<EffectManager> {
public:
    // Shows an effect of the type at `pos` (local to `parent` when `localPos`), following
    // `parent` when `attach`. A `duration` above 0 replaces the type's duration from now on.
    // None for a type without a line (logged "Effect is null : <type>"), for the blood types
    // in the China edition, or when `parent` is none (the instance goes to the pool).
    Effect* CreateEffect(Transform* parent, EffectType effectType, Vector3 pos, bool localPos, bool attach,
                         float duration = 0.0f);
    // Back into the pool of its type: inactive, under the manager.
    void ReleaseEffect(Effect* effect);
    // Every shown effect back into its pool (a new stage starts clean).
    void ReleaseAllEffect();
    // Creates one inactive copy of every resource under "Prefab/Effect" far off screen and
    // drops them 2 seconds later, so that the first real use does not load anything.
    void LoadeEffects();

    // Idle instances of a type (tests, debugging).
    size_t PooledCount(EffectType type) const;
    size_t ShownCount() const { return m_PlayEffectList.size(); }

    std::vector<EffectData> m_effectList;
    std::map<EffectType, std::vector<Ref<Effect>>> m_effectDictionary;
    std::vector<Ref<Effect>> m_PlayEffectList;
    std::vector<Ref<GameObject>> loadEffects;

    static void Reflect(TypeBuilder<EffectManager>& t);

private:
    EffectData* FindData(EffectType type);
    void AddToPool(Effect* effect);
    Routine DropWarmUp();
};
