/*
 * Works out a rectangle and a local position from anchors, pivot, size and anchored position, and
 * keeps both until an input changes. Setters store their value and call Recalculate, which goes on
 * into the children when the rectangle itself changed; reads pass through EnsureLayout, which
 * settles the ancestors first. A move made through the plain Transform arrives in
 * OnTransformChanged, where its distance from lastLocal_ is added to anchoredPosition_. updating_
 * marks the moves made here, so that they are not taken for outside ones.
 */
#include "engine/ui/RectTransform.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

Rect RectTransform::ParentRect() const {
    // Under a plain Transform, or with no parent, the anchors span nothing: the size is sizeDelta
    // alone, placed from the parent's origin.
    if (auto* p = Of(parent())) return p->rect();
    return Rect{0, 0, 0, 0};
}

void RectTransform::SetCullView(const RectTransform* view, float margin) {
    cullView_ = view;
    cullViewId_ = view ? view->GetInstanceID() : 0;
    cullMargin_ = margin;
}

const RectTransform* RectTransform::cullView() const {
    // The id is checked along with the pointer, so a view that has been destroyed reads as null.
    return cullView_ && Object::IsAlive(cullViewId_, cullView_) ? cullView_ : nullptr;
}

void RectTransform::EnsureLayout() const {
    if (auto* p = Of(parent())) p->EnsureLayout();
    // A parent that was just recalculated may already have laid this one out; then both tests fail
    // and nothing is done twice.
    if (!computed_ || lastParent_ != parent()) const_cast<RectTransform*>(this)->Recalculate();
}

Rect RectTransform::rect() const {
    EnsureLayout();
    return rect_;
}

// Example along x: the parent is 400 wide with x = -200, the anchors are 0 and 0.5, sizeDelta is
// -20, the pivot 0.5 and anchoredPosition 10. The size is 400 * 0.5 - 20 = 180 and rect_.x is -90;
// the anchor reference is -200 + 400 * 0.25 = -100, so the local x is -90.
void RectTransform::Recalculate() {
    const Rect pr = ParentRect();
    const Vector2 psize(pr.width, pr.height);
    const Vector2 size = psize * (anchorMax_ - anchorMin_) + sizeDelta_;
    const Rect next{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // The first pass counts as a change even when the result equals the initial rect_, so the
    // children are laid out too.
    const bool rectChanged = !computed_ || next != rect_;
    rect_ = next;
    // Both marks must be set before the children are visited: each child reads this rect(), and
    // EnsureLayout would otherwise start Recalculate again.
    lastParent_ = parent();
    computed_ = true;

    if (!drivenByCanvas_) {
        // The pivot sits on the anchor reference point (the anchors' span at the pivot's
        // fraction) moved by anchoredPosition.
        const Vector2 anchorRef = Vector2(pr.x, pr.y) + psize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
        const Vector2 local = anchorRef + anchoredPosition_;
        const Vector3 lp = localPosition();
        if (lp.x != local.x || lp.y != local.y) {
            updating_ = true;
            SetLocalPosition(Vector3(local, lp.z));
            updating_ = false;
        }
        lastLocal_ = local;
    }
    // Children are laid out against this rectangle: follow a change of its size or place.
    if (rectChanged)
        for (Transform* c : children())
            if (auto* rc = Of(c)) rc->Recalculate();
}

void RectTransform::OnTransformChanged() {
    if (updating_) return;
    if (!computed_) {
        // The first change of an object made in code: lay it out, and where code moved it,
        // keep that place (as anchoredPosition).
        const Vector3 lp = localPosition();
        // lp had to be read first, as this call overwrites the local position.
        Recalculate();
        if (drivenByCanvas_ || Scene::Current().InBatch()) return;
        // If code moved the object to x = 30 and the layout gives 10, anchoredPosition grows by 20
        // and the position is put back to 30.
        anchoredPosition_ += Vector2(lp.x, lp.y) - lastLocal_;
        lastLocal_ = Vector2(lp.x, lp.y);
        updating_ = true;
        SetLocalPosition(lp);
        updating_ = false;
        return;
    }
    // Tested before any move is looked at, so that a local position altered by the change of
    // parent is not added to anchoredPosition_.
    if (parent() != lastParent_) {
        Recalculate();
        return;
    }
    if (drivenByCanvas_ || !computed_) return;
    const Vector3 lp = localPosition();
    if (lp.x == lastLocal_.x && lp.y == lastLocal_.y) return; // rotation, scale or an ancestor moved
    if (Scene::Current().InBatch()) {
        // A file or a copy sets the plain position after the rectangle's own values; those win.
        updating_ = true;
        SetLocalPosition(Vector3(lastLocal_, lp.z));
        updating_ = false;
        return;
    }
    // No Recalculate is needed: the size does not depend on the place, and the next one arrives at
    // this same position.
    anchoredPosition_ += Vector2(lp.x, lp.y) - lastLocal_;
    lastLocal_ = Vector2(lp.x, lp.y);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Without the computed_ test, setting the initial value on a new object would skip its first
    // layout. The setters below do the same.
    if (v == anchorMin_ && computed_) return;
    anchorMin_ = v;
    Recalculate();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_ && computed_) return;
    anchorMax_ = v;
    Recalculate();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Both anchors change before a single Recalculate, so the children are never laid out against
    // one new and one old anchor.
    if (min == anchorMin_ && max == anchorMax_ && computed_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Recalculate();
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_ && computed_) return;
    pivot_ = v;
    Recalculate();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_ && computed_) return;
    sizeDelta_ = v;
    Recalculate();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // The same value still needs a new layout under a different parent.
    if (v == anchoredPosition_ && computed_ && lastParent_ == parent()) return;
    anchoredPosition_ = v;
    Recalculate();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // With pivot 0.5, sizeDelta 100 and anchoredPosition 0, going from -50 to -30 gives d = 20,
    // sizeDelta 80 and anchoredPosition 10; offsetMax stays at 10 + 40 = 50.
    const Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vector2(1) - pivot_);
    Recalculate();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
    Recalculate();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    const Rect r = rect();
    corners[0] = {r.x, r.y, 0};
    corners[1] = {r.x, r.y + r.height, 0};
    corners[2] = {r.x + r.width, r.y + r.height, 0};
    corners[3] = {r.x + r.width, r.y, 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    GetLocalCorners(corners);
    // Read after GetLocalCorners, whose rect() call brings the position of this object and its
    // ancestors up to date.
    const Matrix4& m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(corners[i], 1.0f));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    const int a = static_cast<int>(axis);
    const Rect pr = ParentRect();
    const float psize = a == 0 ? pr.width : pr.height;
    Vector2 sd = sizeDelta_;
    // For a parent 400 wide, anchors 0 and 1 and a wanted size of 150, sizeDelta becomes -250.
    sd[a] = size - psize * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    const int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
    const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_, ap = anchoredPosition_;
    amin[axis] = anchor;
    amax[axis] = anchor;
    sd[axis] = size;
    // From the right edge with inset 10, size 100 and pivot 0.5 this is -60, which puts the right
    // side at -10. The other axis keeps its values.
    ap[axis] = fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    if (amin == anchorMin_ && amax == anchorMax_ && sd == sizeDelta_ && ap == anchoredPosition_ && computed_ &&
        lastParent_ == parent())
        return;
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    anchoredPosition_ = ap;
    Recalculate();
}

// Loaded values go through the setters, so each one updates the layout. The two offsets are not
// stored: setting them rewrites sizeDelta and anchoredPosition using the pivot held at that
// moment.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Property<Vector2>("anchorMin", [](const RectTransform& r) { return r.anchorMin(); },
                        [](RectTransform& r, const Vector2& v) { r.SetAnchorMin(v); });
    t.Property<Vector2>("anchorMax", [](const RectTransform& r) { return r.anchorMax(); },
                        [](RectTransform& r, const Vector2& v) { r.SetAnchorMax(v); });
    t.Property<Vector2>("pivot", [](const RectTransform& r) { return r.pivot(); },
                        [](RectTransform& r, const Vector2& v) { r.SetPivot(v); });
    t.Property<Vector2>("sizeDelta", [](const RectTransform& r) { return r.sizeDelta(); },
                        [](RectTransform& r, const Vector2& v) { r.SetSizeDelta(v); });
    t.Property<Vector2>("anchoredPosition", [](const RectTransform& r) { return r.anchoredPosition(); },
                        [](RectTransform& r, const Vector2& v) { r.SetAnchoredPosition(v); });
    t.Property<Vector2>("offsetMin", [](const RectTransform& r) { return r.offsetMin(); },
                        [](RectTransform& r, const Vector2& v) { r.SetOffsetMin(v); });
    t.Property<Vector2>("offsetMax", [](const RectTransform& r) { return r.offsetMax(); },
                        [](RectTransform& r, const Vector2& v) { r.SetOffsetMax(v); });
}
