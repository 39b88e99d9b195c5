/*
 * Combines the canvas groups on an object and its ancestors into one effect. Alphas multiply, so
 * 0.5 inside 0.5 gives 0.25, while a single false flag at any level wins. Disabled groups are
 * skipped, and with no groups the default Effect comes back unchanged.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"

CanvasGroup::Effect CanvasGroup::EffectAt(const Transform* t) {
    Effect e;
    for (; t; t = t->parent())
        for (auto& c : t->gameObject()->components()) {
            // The kind first: a cast to a group of what is no group is undefined.
            if (!c->IsKind(KindCanvasGroup)) continue;
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            if (!g->enabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        }
    return e;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
