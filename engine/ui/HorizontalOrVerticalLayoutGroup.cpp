/*
 * Measures and places the children of a row or column, one axis at a time. Each child is reduced
 * to a minimum, preferred and flexible size; CalcAlongAxis combines these into the group's own
 * totals, which answer the size queries and also steer the placing. SetLayout runs the width axis
 * and then the height axis over a single child list. Nothing is cached between calls, so every
 * query walks the children again.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

// A kept-size child reports its current size as both minimum and preferred, so it can't shrink.
// Force expand applies to it too: its slot then grows while the child itself does not.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, float& min, float& preferred,
                                                    float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        min = preferred = child->size()[axis];
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Raises the share to at least one without lowering a larger one: 0 becomes 1, 3 stays 3.
    if (expand) flexible = std::max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(
    int axis, const std::vector<RectTransform*>& children) const {
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // Both totals start at the padding, so a group without children still asks for its padding.
    Totals t{pad, pad, 0};
    // Across the column (or row) the largest child counts; along it they add up.
    const bool across = vertical_ != (axis == 1);
    for (const RectTransform* c : children) {
        float mn, pr, fl;
        GetChildSizes(c, axis, mn, pr, fl);
        if (across) {
            t.min = std::max(mn + pad, t.min);
            t.preferred = std::max(pr + pad, t.preferred);
            t.flexible = std::max(fl, t.flexible);
        } else {
            t.min += mn + spacing;
            t.preferred += pr + spacing;
            t.flexible += fl;
        }
    }
    // The loop added one gap per child, but n children have n - 1 gaps. Three children of 50 with
    // spacing 10 and padding 20 give 20 + 3 * 60 - 10 = 190.
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    // Keeps preferred from falling below min, so the range that SetChildrenAlongAxis divides by is
    // not negative.
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::GetMinSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).min; }
float HorizontalOrVerticalLayoutGroup::GetPreferredSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).preferred; }
float HorizontalOrVerticalLayoutGroup::GetFlexibleSize(int axis) const { return CalcAlongAxis(axis, RectChildren()).flexible; }

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children) const {
    const RectTransform* rt = rectTransform();
    const float size = rt->size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    // True for the width of a column and the height of a row, where children don't compete for
    // space.
    const bool across = vertical_ != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

    std::vector<RectTransform*> order = children;
    if (reverseArrangement) std::reverse(order.begin(), order.end());

    if (across) {
        const float inner = size - pad;
        // Each child is handled alone here. With size 100, padding 10 + 10, centred alignment and
        // a kept-size child of 40 that doesn't expand, required is 40 and start is 10 + (100 - 60)
        // * 0.5 = 30.
        for (RectTransform* c : order) {
            float mn, pr, fl;
            GetChildSizes(c, axis, mn, pr, fl);
            const float required = std::clamp(inner, mn, fl > 0 ? size : std::max(mn, pr));
            const float start = GetStartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                const float offsetInCell = (required - c->size()[axis]) * alignment;
                SetChildAlongAxis(c, axis, start + offsetInCell);
            }
        }
        return;
    }

    const Totals t = CalcAlongAxis(axis, children);
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexMultiplier = 0;
    const float surplus = size - t.preferred;
    // Leftover space is either shared out or, with no flexible child, used to align the whole
    // block. GetStartOffset adds the padding itself, hence the subtraction. With size 300,
    // preferred 190 and two shares, each share is worth 110 / 2 = 55.
    if (surplus > 0) {
        if (t.flexible == 0) pos = GetStartOffset(axis, t.preferred - pad);
        else flexMultiplier = surplus / t.flexible;
    }
    float minMaxLerp = 0;
    // The check avoids dividing by zero. With min 100, preferred 200 and size 150 the factor is
    // 0.5, so each child sits halfway between its two sizes; below the minimum it is 0 and the
    // children overrun the group.
    if (t.min != t.preferred) minMaxLerp = Mathf::Clamp01((size - t.min) / (t.preferred - t.min));
    for (RectTransform* c : order) {
        float mn, pr, fl;
        GetChildSizes(c, axis, mn, pr, fl);
        float childSize = mn + (pr - mn) * minMaxLerp + fl * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            // Aligns the child within its slot: a child of 50 in a slot of 105, centred, moves by
            // 27.5.
            const float offsetInCell = (childSize - c->size()[axis]) * alignment;
            SetChildAlongAxis(c, axis, pos + offsetInCell);
        }
        // Advances by the slot and not by the child's own size, which is what spreads out
        // kept-size children.
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!rectTransform()) return;
    const std::vector<RectTransform*> children = RectChildren();
    // Width goes first, so a child whose height depends on its width is measured at the new width.
    SetChildrenAlongAxis(0, children);
    SetChildrenAlongAxis(1, children);
}

void HorizontalOrVerticalLayoutGroup::Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    t.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
