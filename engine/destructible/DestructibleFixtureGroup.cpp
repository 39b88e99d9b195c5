/*
 * Keeps a group listed with the DestructibleSprite on its own object while enabled, so that each
 * cut there raises the count and then runs the bound calls.
 */
#include "engine/destructible/DestructibleFixtureGroup.h"

#include "engine/destructible/DestructibleSprite.h"
#include "engine/resources/TypeRegistry.h"

#include <algorithm>
#include "engine/scene/GameObject.h"

void DestructibleFixtureGroup::Reflect(TypeBuilder<DestructibleFixtureGroup>& t) { t.Field("onCut", &DestructibleFixtureGroup::onCut); }

DestructibleFixtureGroup* DestructibleFixtureGroup::Of(const GameObject* go) {
    return go ? go->GetComponent<DestructibleFixtureGroup>() : nullptr;
}

void DestructibleFixtureGroup::NotifyCut() {
    ++cuts_;
    onCut.Invoke();
}

void DestructibleFixtureGroup::OnEnable() {
    DestructibleSprite* sprite = GetComponent<DestructibleSprite>();
    if (!sprite) return;
    // The sprite's Awake may have listed this group already; a second entry would count each cut
    // twice.
    for (const auto& g : sprite->groups_)
        if (g.get() == this) return;
    sprite->groups_.emplace_back(this);
}

void DestructibleFixtureGroup::OnDisable() {
    if (DestructibleSprite* sprite = GetComponent<DestructibleSprite>()) {
        auto& g = sprite->groups_;
        // Entries whose group is gone are dropped along with this one.
        g.erase(std::remove_if(g.begin(), g.end(), [this](const Ref<DestructibleFixtureGroup>& r) { return !r || r.get() == this; }), g.end());
    }
}
