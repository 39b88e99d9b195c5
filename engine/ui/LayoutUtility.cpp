/*
 * Answers each size question with one shared lookup, Get, in which a negative number means "no
 * answer from here". The public size calls pick a kind; Get asks the enabled LayoutElement first
 * and goes through the object's layout groups and graphics only when that answer is negative.
 * Nothing is cached, so each call looks at the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
enum class Kind { Min, Preferred, Flexible };

const LayoutElement* ElementOf(const RectTransform* rt) {
    auto* e = rt->gameObject()->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

float FromElement(const LayoutElement* e, Kind k, int axis) {
    if (!e) return -1;
    switch (k) {
    case Kind::Min: return axis == 0 ? e->minWidth : e->minHeight;
    case Kind::Preferred: return axis == 0 ? e->preferredWidth : e->preferredHeight;
    case Kind::Flexible: return axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    }
    return -1;
}

float FromSources(const RectTransform* rt, Kind k, int axis) {
    float best = -1;
    for (auto& c : rt->gameObject()->components()) {
        if (auto* g = dynamic_cast<const LayoutGroup*>(c.get()); g && g->enabled()) {
            float v = k == Kind::Min ? g->GetMinSize(axis) : k == Kind::Preferred ? g->GetPreferredSize(axis) : g->GetFlexibleSize(axis);
            // The larger request wins, whatever the component order: a group asking 120 and a
            // graphic asking 80 give 120.
            best = std::max(best, v);
        } else if (auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->enabled()) {
            // A graphic has no say in flexible size; -1 leaves `best` as it was.
            float v = k == Kind::Min ? gr->layoutMinSize(axis) : k == Kind::Preferred ? gr->layoutPreferredSize(axis) : -1.0f;
            best = std::max(best, v);
        }
    }
    return best;
}

float Get(const RectTransform* rt, Kind k, int axis) {
    if (!rt) return 0;
    float v = FromElement(ElementOf(rt), k, axis);
    // Zero is an answer: an element with minWidth 0 hides a group that needs 200.
    if (v < 0) v = FromSources(rt, k, axis);
    return std::max(v, 0.0f);
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) { return Get(rt, Kind::Min, axis); }

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    return std::max(Get(rt, Kind::Min, axis), Get(rt, Kind::Preferred, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) { return Get(rt, Kind::Flexible, axis); }

bool LayoutUtility::TakesPartInLayout(const RectTransform* rt) {
    if (!rt || !rt->gameObject()->activeSelf()) return false;
    // ElementOf drops a disabled element, so its ignoreLayout then has no effect.
    const LayoutElement* e = ElementOf(rt);
    return !(e && e->ignoreLayout);
}
