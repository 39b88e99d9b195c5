#pragma once
// The sizes layout groups and content size fitters read from an object, along axis 0
// (width) or 1 (height), in canvas units: a LayoutElement's value where it sets one, else the
// larger of what its layout group (its children's needs) and its graphic (a text's extent, a
// picture's native size) ask for, else 0. Preferred is never below min.
class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // True when the object takes part in its parent's layout (active, not ignoreLayout).
    static bool TakesPartInLayout(const RectTransform* rt);
};
