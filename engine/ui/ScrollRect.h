#pragma once
// A scroll list: a finger dragging anywhere over it moves `content` (usually a child of
// `viewport`, a RectTransform with a RectMask2D) along the enabled axes.
//
//   movementType  Unrestricted: no bounds; Elastic: the content may be pulled past its
//                 bounds with growing resistance and springs back (taking about `elasticity`
//                 seconds); Clamped: it never leaves its bounds. The bounds keep the content
//                 covering the viewport (content smaller than the viewport stays put at its
//                 pivot's side).
//   inertia       after release the content coasts at the speed it was dragged, slowing to
//                 decelerationRate of that speed per second.
// A press stops the coasting; a drag that starts on a cell's button goes to the list and the
// button does not click. The mouse wheel scrolls by scrollSensitivity canvas units a notch.
// normalizedPosition is (0, 0) at the bottom left of the content, (1, 1) at the top right.
// Time is real time (menus scroll while the game is paused).
//
// Fields: "content", "viewport" ("#path"; default: this object's rectangle), "horizontal",
// "vertical", "movementType" ("Unrestricted", "Elastic", "Clamped"), "elasticity",
// "inertia", "decelerationRate", "scrollSensitivity", "cullContent", "cullMargin",
// "onValueChanged" (calls bound in the file; code listeners get the normalized position).
#include "engine/resources/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

template <typename C> class TypeBuilder;
class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 50.0f;
    // Cells (the content's direct children) wholly outside the view by more than cullMargin
    // canvas units are not drawn (UiCulling.h).
    bool cullContent = true;
    float cullMargin = 100.0f;
    EventListOf<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0); }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void LateUpdate() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    struct Bounds {
        Vector2 min{0}, max{0};
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* viewRect() const;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    void SetNormalizedAxis(float v, int axis);
    bool ScreenToView(Vector2 screen, Vector2& local) const;
    // Marks the content's children with the view (or clears the marks).
    void MarkCells(bool cull);

    Bounds viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
    Vector2 velocity_{0};
    Vector2 prevPosition_{0};
    Vector2 pointerStartLocal_{0};
    Vector2 contentStartPosition_{0};
    bool dragging_ = false;
    bool hasPrev_ = false;
};
