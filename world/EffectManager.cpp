/*
 * Hands out effect instances by type and recycles them. CreateEffect takes a live instance from
 * the type's pool or instantiates the template, lets it play and records it as shown; the effect
 * later calls ReleaseEffect, which moves it from the shown list back to the pool. Both lists hold
 * Refs, so entries can outlive their objects and are tested before use.
 */
#include "world/EffectManager.h"

#include "core/GameManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "world/Effect.h"

#include <algorithm>

void EffectManager::Reflect(TypeBuilder<EffectManager>& t) { t.Field("m_effectList", &EffectManager::m_effectList); }

EffectData* EffectManager::FindData(EffectType type) {
    for (EffectData& d : m_effectList)
        if (d.effectType == type) return &d;
    return nullptr;
}

size_t EffectManager::PooledCount(EffectType type) const {
    auto it = m_effectDictionary.find(type);
    if (it == m_effectDictionary.end()) return 0;
    // Counts live entries only, as a destroyed instance leaves its empty Ref in the pool until
    // CreateEffect pops it.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Ref<Effect>& e) { return e.get(); }));
}

Effect* EffectManager::CreateEffect(Transform* parent, EffectType effectType, Vector3 pos, bool localPos, bool attach,
                                    float duration) {
    // Without a GameManager the China rule applies, so blood is withheld.
    bool china = GameManager::IsInstance() ? GameManager::instance()->IsChina() : true;
    if (china && (effectType == EffectType::BloodExplosion || effectType == EffectType::BloodDrip)) return nullptr;
    EffectData* data = FindData(effectType);
    if (!data) {
        Log::Error(std::string("Effect is null : ") + EnumName(effectType));
        return nullptr;
    }
    if (duration > 0) data->duration = duration;

    Effect* effect = nullptr;
    auto& pool = m_effectDictionary[effectType];
    // Pops from the front and discards dead entries until a live one turns up. A pool of {dead, A,
    // B} yields A and keeps B.
    while (!pool.empty() && !effect) {
        effect = pool.front().get();
        pool.erase(pool.begin());
    }
    if (!effect) {
        GameObject* go = data->effectTemplate ? Prefab::Instantiate(data->effectTemplate, parent) : nullptr;
        effect = go ? go->GetComponent<Effect>() : nullptr;
        if (!effect) {
            Log::Errorf("Effect {}: the template has no Effect component", EnumName(effectType));
            if (go) Object::Destroy(go);
            return nullptr;
        }
        // Needed before the release below: AddToPool files an instance by its own data, and a
        // fresh one would otherwise count as the default type.
        effect->SetData(*data);
    }
    // Without a parent nothing is shown: a new instance stocks the pool, while an idle one merely
    // moves to its back.
    if (!parent) {
        ReleaseEffect(effect);
        return nullptr;
    }
    effect->Play(*data, parent, pos, localPos, attach);
    m_PlayEffectList.emplace_back(effect);
    return effect;
}

void EffectManager::AddToPool(Effect* effect) {
    auto& pool = m_effectDictionary[effect->EffectType()];
    // An instance listed twice could be handed out to two users at once.
    for (const Ref<Effect>& e : pool)
        if (e.get() == effect) return;
    pool.emplace_back(effect);
}

void EffectManager::ReleaseEffect(Effect* effect) {
    if (!effect) return;
    AddToPool(effect);
    effect->gameObject()->SetActive(false);
    effect->transform()->SetParent(transform(), true);
    // Entries of effects destroyed along with their parent are swept out here too.
    std::erase_if(m_PlayEffectList, [effect](const Ref<Effect>& e) { return !e || e.get() == effect; });
}

void EffectManager::ReleaseAllEffect() {
    // Repeats the steps of ReleaseEffect instead of calling it, because that erases from the list
    // being walked.
    for (const Ref<Effect>& ref : m_PlayEffectList) {
        Effect* effect = ref.get();
        if (!effect) continue;
        AddToPool(effect);
        effect->gameObject()->SetActive(false);
        effect->transform()->SetParent(transform(), true);
    }
    m_PlayEffectList.clear();
}

void EffectManager::LoadeEffects() {
    // Built under an inactive holder, the copies never wake: no particles, no live colliders.
    GameObject* holder = GameObject::Create("EffectWarmUp", transform());
    holder->SetActive(false);
    for (const auto& prefab : Resources::LoadAll<PrefabAsset>("Prefab/Effect")) {
        GameObject* go = Prefab::Instantiate(prefab, Vector3(1000, 1000, 1000), Quat::Identity(), holder->transform());
        if (go) loadEffects.emplace_back(go);
    }
    loadEffects.emplace_back(holder);
    StartCoroutine(DropWarmUp());
}

Routine EffectManager::DropWarmUp() {
    co_await WaitForSeconds(2.0f);
    for (const Ref<GameObject>& go : loadEffects)
        if (GameObject* g = go.get()) Object::Destroy(g);
    loadEffects.clear();
}
