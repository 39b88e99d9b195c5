/*
 * Keeps the list of enabled layout groups, runs them in depth order, and supplies the alignment
 * and placing arithmetic that concrete groups build on. OnEnable and OnDisable maintain the list;
 * RunLayoutGroups takes a sorted snapshot of it and calls SetLayout on each entry.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace {
std::vector<LayoutGroup*>& Registry() {
    // Allocated once and not freed, so groups disabled during program exit still find a valid
    // list.
    static auto* r = new std::vector<LayoutGroup*>();
    return *r;
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
} // namespace

void RectOffset::Reflect(RecordBuilder<RectOffset>& r) {
    r.Field("left", &RectOffset::left);
    r.Field("right", &RectOffset::right);
    r.Field("top", &RectOffset::top);
    r.Field("bottom", &RectOffset::bottom);
}

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children())
        if (auto* rc = dynamic_cast<RectTransform*>(c); rc && LayoutUtility::TakesPartInLayout(rc)) out.push_back(rc);
    return out;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // Relies on the anchor values running row by row in threes: value 5 gives 5 % 3 = 2, so 1
    // across, and 5 / 3 = 1, so 0.5 down.
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const RectTransform* rt = rectTransform();
    const float available = rt ? rt->size()[axis] : 0.0f;
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // A 300 wide group with padding 10 and 20 and centred content of 150 has 120 spare, so content
    // starts at 10 + 60 = 70. Content that is too large makes this negative and, unless aligned to
    // the start, shifts back past the padding.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    if (size < 0) size = child->size()[axis];
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::RunLayoutGroups() {
    std::vector<std::pair<int, LayoutGroup*>> list;
    for (LayoutGroup* g : Registry())
        if (g->isActiveAndEnabled() && g->rectTransform()) list.emplace_back(Depth(g->transform()), g);
    // A parent may resize a child group, so it must run first. The stable sort keeps registration
    // order among groups of equal depth.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [depth, g] : list) g->SetLayout();
}

void LayoutGroup::OnEnable() {
    auto& r = Registry();
    // The check prevents a second entry, which would lay the group out twice in a pass.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void LayoutGroup::OnDisable() { std::erase(Registry(), this); }

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}
