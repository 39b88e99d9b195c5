#pragma once
// Turns this frame's touches into UI pointer events. It runs in the input phase right after
// Input::Update (and refreshes the canvases and layouts there and again before drawing).
//
// For each finger (the mouse is finger 0):
//   down   the topmost raycast target under it is found (root canvases from the top of the
//          drawing down, within a canvas the last drawn first; inactive objects, disabled
//          graphics, graphics with raycastTarget off, graphics under a CanvasGroup that does
//          not block raycasts, and parts cut away by a RectMask2D are passed over). Pointer
//          down goes to its nearest handler; that object (or else the nearest click handler)
//          is the press. The nearest drag handler is told a drag may start.
//   move   once the finger is `pixelDragThreshold` canvas units from where it went down, the
//          drag handler gets begin drag, then a drag event each frame it moves. When the drag
//          handler is not the press (a scroll list under a cell's button), the press gets its
//          pointer up at once and the tap can no longer click.
//   up     pointer up to the press; a click when the press is also the click handler of
//          what is under the finger now and no drag took it; end drag to the drag handler.
//   cancel as up, without the click.
// Events bubble: each goes to the nearest object at or above the hit that handles it (see
// EventHandlers.h). The mouse wheel sends scroll events to what is under the mouse.
//
// One instance, joined to the scene on first use (a canvas becoming active does it).
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"

#include <map>

class Graphic;

class EventSystem : public SceneSystem {
public:
    static EventSystem* current();
    static void EnsureRegistered();

    // Distance a finger moves before a drag begins, in canvas units (reference pixels).
    float pixelDragThreshold = 10.0f;

    // Whether a finger (pointerId >= 0), or the mouse position (-1), is over a raycast target.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The topmost raycast target at a screen point, or null.
    Graphic* RaycastGraphic(Vector2 screenPos) const;
    GameObject* RaycastTop(Vector2 screenPos) const;
    // The state of a finger that is down, or null.
    const PointerEventData* GetPointer(int pointerId) const;

    // Forgets every pointer (between tests, after a scene reset).
    void Reset();

    void OnInput() override;
    void OnRender() override;
    int Order() const override { return -900; } // after the input system (-1000)

private:
    EventSystem() = default;
    struct Pointer {
        PointerEventData data;
        float thresholdPx = 10.0f;
    };
    void Press(Pointer& p);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p, bool canceled);
    void Scroll();

    std::map<int, Pointer> pointers_;
    unsigned generation_ = 0;
};
