#pragma once
// Children in one row (HorizontalLayoutGroup) or one column (VerticalLayoutGroup, top to
// bottom), `spacing` apart.
//
// Along each axis the group either controls the children's size (childControlWidth /
// childControlHeight: each gets its preferred size from LayoutUtility, shrunk towards its
// min size when space is short, plus a share of any space left over by its flexible size)
// or keeps their own size and only places them. childForceExpand* gives every child at least
// one share of the leftover space (controlled children grow, kept-size children are spread
// out). Across the row or column, a controlled child takes the inner size when it can expand
// (else its preferred size, within the inner size); a kept-size child is lined up by
// childAlignment. All four switches default to false: fixed-size cells are stacked as they are.
//
// Fields: "spacing", "childControlWidth", "childControlHeight", "childForceExpandWidth",
// "childForceExpandHeight", "reverseArrangement", plus LayoutGroup's.
#include "engine/ui/LayoutGroup.h"

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int axis) const override;
    void SetLayout() override;

    static void Reflect(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    Totals CalcAlongAxis(int axis, const std::vector<RectTransform*>& children) const;
    void SetChildrenAlongAxis(int axis, const std::vector<RectTransform*>& children) const;
    void GetChildSizes(const RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;

    bool vertical_;
};
