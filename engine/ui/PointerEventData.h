#pragma once
// One pointer (a finger, or the mouse as finger 0) as the event system reports it to the
// handlers of EventHandlers.h. Positions are screen pixels, origin bottom left, y up.
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

struct PointerEventData {
    int pointerId = 0;                     // the touch's fingerId
    Vector2 position{0, 0};                // now
    Vector2 delta{0, 0};                   // since the previous event of this pointer
    Vector2 pressPosition{0, 0};           // where the finger went down
    Vector2 scrollDelta{0, 0};             // mouse wheel (scroll events only)
    Ref<GameObject> pointerPress;          // the object that took the press (its down or click handler)
    Ref<GameObject> rawPointerPress;       // the raycast target hit by the press
    Ref<GameObject> pointerDrag;           // the object that takes this pointer's drag events
    Ref<GameObject> pointerCurrentRaycast; // the raycast target under the pointer now
    bool dragging = false;                 // past the drag threshold, drag events flowing
    bool eligibleForClick = false;         // false once a drag took the pointer away from the press
    bool useDragThreshold = true;          // a potential-drag handler may turn this off
};
