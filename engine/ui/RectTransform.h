#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle. Units are canvas
// units: reference pixels of the 1080 x 1920 design (the canvas maps them to the screen).
//
//   anchorMin, anchorMax  fractions of the parent's rectangle ((0, 0) its bottom left, (1, 1)
//                         its top right) that the corners follow;
//   sizeDelta             the size beyond the span of the anchors (the size itself when both
//                         anchors are the same point);
//   pivot                 the point of this rectangle (fraction, (0, 0) bottom left) that
//                         sits on the anchor reference point moved by anchoredPosition, and
//                         about which it scales and turns;
//   anchoredPosition      that move.
//
// The local position's x and y follow from these (z is free). The layout is recomputed when a
// value changes or the parent is changed, and again in each child whenever a rectangle changes
// size or place, so reading `rect` or a world position never sees stale values.
//
// Moving the object from code (SetLocalPosition, SetPosition: tweens, points projected onto
// the canvas) moves anchoredPosition by the same amount. While a file is being loaded or an
// object copied, the x and y of a plain "position" are ignored: files give anchoredPosition.
// A new parent keeps anchoredPosition (the object lands at the same place of the new parent).
//
// File fields ("transform": {"type": "RectTransform", ...}): "anchorMin", "anchorMax",
// "pivot", "sizeDelta", "anchoredPosition", "offsetMin", "offsetMax" (all [x, y]), plus the
// Transform's "position" (z only, see above), "rotation" and "scale".
#include "engine/scene/Transform.h"

template <typename C> class TypeBuilder;

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform : public Transform {
public:
    RectTransform() { AddKind(KindRectTransform); }
    // `t` as a RectTransform, or null (a plain Transform).
    static RectTransform* Of(Transform* t) { return t && t->IsKind(KindRectTransform) ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Of(const Transform* t) {
        return t && t->IsKind(KindRectTransform) ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);

    // The corners relative to the anchor corners: offsetMin = lower left corner minus the lower
    // left anchor point, offsetMax the same at the upper right. Setting one keeps the other.
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // This rectangle in its own local space: x, y is the lower left corner relative to the pivot.
    Rect rect() const;
    Vector2 size() const {
        Rect r = rect();
        return {r.width, r.height};
    }
    // Corners in local space and in world space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]) const;

    // Gives the rectangle this size along `axis` whatever the anchors span.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors this rectangle to one edge of the parent, `inset` units in, `size` long (layout
    // groups place their children this way).
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // Set by a scroll list on its cells: the view outside which this rectangle need not be
    // drawn (see UiCulling.h); null for everything else.
    void SetCullView(const RectTransform* view, float margin);
    const RectTransform* cullView() const;
    float cullMargin() const { return cullMargin_; }

    // Brings rect and local position up to date (they normally are; objects made in code that
    // set nothing are computed on first read).
    void EnsureLayout() const;

    static void Reflect(TypeBuilder<RectTransform>& t);

protected:
    void OnTransformChanged() override;

private:
    friend class Canvas;
    // A root canvas places and sizes its own rectangle (see Canvas.h).
    void SetDrivenByCanvas(bool on) { drivenByCanvas_ = on; }
    void Recalculate();
    Rect ParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchoredPosition_{0.0f, 0.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector2 lastLocal_{0.0f, 0.0f};
    const Transform* lastParent_ = nullptr;
    bool computed_ = false;
    bool updating_ = false;
    bool drivenByCanvas_ = false;
    // A weak hold: a view that goes away leaves the cell drawn.
    const RectTransform* cullView_ = nullptr;
    int cullViewId_ = 0;
    float cullMargin_ = 0.0f;
};
