#pragma once
// Base of the layout groups: a component that places (and may size) the active children of
// its object inside its rectangle, less `padding`, lined up by `childAlignment` when they do
// not fill it. Children are placed by anchoring them to the top left edges of the group
// (their anchors are driven). Layout runs once a frame for every enabled group, parents
// before children, after the content size fitters (Canvas::ForceUpdateCanvases runs it at
// once); a group that finds nothing changed writes nothing.
//
// Fields: "padding" ({"left", "right", "top", "bottom"}), "childAlignment" (TextAnchor names
// "UpperLeft" .. "LowerRight").
#include "engine/render/TextStyle.h"
#include "engine/scene/Behaviour.h"

#include <vector>

template <typename C> class TypeBuilder;
template <typename S> class RecordBuilder;
class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    static void Reflect(RecordBuilder<RectOffset>& r);
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group needs along axis 0 (width) or 1 (height), padding included.
    virtual float GetMinSize(int axis) const = 0;
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetFlexibleSize(int axis) const { (void)axis; return 0; }
    // Places the children now.
    virtual void SetLayout() = 0;

    // The children taking part (active, with a RectTransform, not ignoreLayout), in order.
    std::vector<RectTransform*> RectChildren() const;
    RectTransform* rectTransform() const;

    // The layout pass over every enabled group, shallowest first.
    static void RunLayoutGroups();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<LayoutGroup>& t);

protected:
    // 0 for start (left / top) .. 1 for end (right / bottom) along the axis.
    float GetAlignmentOnAxis(int axis) const;
    // Where content of `requiredSpaceWithoutPadding` starts along the axis, from the left or top.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // size < 0 keeps the child's current size.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1);
};
