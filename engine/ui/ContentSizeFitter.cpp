/*
 * Keeps a shared list of enabled fitters and, in one pass, resizes their rectangles to the sizes
 * LayoutUtility reports.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<ContentSizeFitter*>& Registry() {
    // Allocated once and never freed, so a fitter disabled during program exit still finds a live
    // list.
    static auto* r = new std::vector<ContentSizeFitter*>();
    return *r;
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
} // namespace

void ContentSizeFitter::Fit() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        // The new width is already set when the height is asked for, so a height that depends on
        // the width can use it.
        const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
        if (rt->size()[axis] != size) rt->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
    }
}

void ContentSizeFitter::RunFitters() {
    std::vector<std::pair<int, ContentSizeFitter*>> list;
    for (ContentSizeFitter* f : Registry())
        if (f->isActiveAndEnabled()) list.emplace_back(Depth(f->transform()), f);
    // Children are fitted before their parents measure them; the stable sort keeps registration
    // order among fitters of equal depth.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, f] : list) f->Fit();
}

void ContentSizeFitter::OnEnable() {
    auto& r = Registry();
    // The search prevents a second entry, which would fit the same object twice per pass.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void ContentSizeFitter::OnDisable() { std::erase(Registry(), this); }

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    t.Field("verticalFit", &ContentSizeFitter::verticalFit);
}
