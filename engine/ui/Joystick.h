#pragma once
// An on-screen joystick. The component sits on a rectangle (usually stretched over the part
// of the screen the thumb may use) with `background` (the joystick's ring, a child of it) and
// `handle` (the knob, a child of the background, centred on it).
//
// While a finger drags (and, for this base control, when it goes down):
//   input = (finger - the background's centre on screen) / (half the background's size x the
//   canvas scale factor), per axis; axisOptions Horizontal or Vertical zero the other axis;
//   a length at most deadZone reads as zero, a length over 1 is cut to 1;
//   the handle moves to input x half the background's size x handleRange.
// Lifting the finger zeroes the input and centres the handle.
//
// Direction() is (Horizontal(), Vertical()); snapX / snapY turn an axis into -1, 0 or 1 (with
// Both, by the input's direction in 45-degree sectors).
// A joystick not inside a canvas logs "The Joystick is not placed inside a canvas".
//
// Fields: "background", "handle" ("#path"), "handleRange", "deadZone", "axisOptions"
// ("Both", "Horizontal", "Vertical"), "snapX", "snapY".
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"

template <typename C> class TypeBuilder;
class Camera;
class RectTransform;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The raw input vector (length at most 1).
    Vector2 input() const { return input_; }
    // Where a finger finds the ring: the background's centre and half its width in screen
    // pixels, with the canvases laid out first. False while the joystick is hidden, outside a
    // canvas or too small to drag on (a radius of a pixel or less).
    bool ScreenRing(Vector2& centre, float& radius) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    static void Reflect(TypeBuilder<Joystick>& t);

protected:
    // The canvas the joystick is in (null when it is not in one) and its camera.
    Canvas* canvas() const { return canvas_.get(); }
    Camera* eventCamera() const;
    // A screen point as an anchored position of the background (in its parent's rectangle).
    Vector2 ScreenPointToAnchoredPosition(Vector2 screen) const;
    // Dead zone and length limit (step 2 of the drag).
    virtual void HandleInput(float magnitude, Vector2 normalised);
    void ResetInput();

    Vector2 input_{0, 0};

private:
    float SnapFloat(float value, AxisOptions snapAxis) const;
    Ref<Canvas> canvas_;
};
