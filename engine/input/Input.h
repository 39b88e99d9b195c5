#pragma once
// Touches, mouse and keys, as the game reads them each frame.
//
// The view is fixed at the start of the frame (the input phase) and holds until the next:
// GetKeyDown / GetMouseButtonDown / a touch in phase Began are true only in the frame the
// press happened, the Up forms and Ended only in the frame of the release. A press and a
// release of the same key or finger that arrive within one frame are spread over two
// frames (down in this one, up in the next), so no press is ever invisible.
//
// Sources, merged into one stream: the mouse (its left button is the touch with fingerId 0;
// right and middle are buttons 1 and 2), SDL touch events (further fingers take the lowest
// free ids, for pinches), keys, the Inject* calls below (tests and tools) and an input
// script (InputScript.h). Button 0 follows finger 0, so a game that reads the mouse works
// on a phone and under injected touches alike.
//
// Positions are screen pixels, origin at the bottom left, y up (SDL's y is flipped).
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/Math.h"

#include <string>
#include <vector>

class Input {
public:
    // ---- this frame's view ----
    static int touchCount();
    // The touch at `index` (0 .. touchCount()-1), in the order the fingers went down; an
    // index out of range is logged and answers a default Touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Finger 0 while it is down, else where the mouse last was (z is 0).
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // ---- injected input (seen from the next input phase on) ----
    static void InjectTouchDown(int fingerId, Vector2 screenPos);
    static void InjectTouchMove(int fingerId, Vector2 screenPos);
    static void InjectTouchUp(int fingerId, Vector2 screenPos);
    static void InjectTouchCancel(int fingerId);
    static void InjectKey(KeyCode key, bool down);
    static void InjectMouseButton(int button, bool down);   // buttons 1 and 2; 0 is finger 0
    static void InjectMousePosition(Vector2 screenPos);      // hover, no button
    static void InjectScroll(Vector2 delta);

    // Loads an input script (a file path, not a resource path). False when the file cannot
    // be read or any entry is bad: each problem is logged naming the file and the entry,
    // and nothing of the file is played. A new script replaces the one playing.
    static bool LoadScript(const std::string& path);
    // The same from text (tests); `name` stands for the file in messages.
    static bool LoadScriptText(const std::string& text, const std::string& name);
    // Every event of the loaded script has been delivered.
    static bool scriptFinished();

    // A finger id that no touch uses (nor one waiting to be delivered), for the platform
    // layer's extra fingers.
    static int FreeFingerId(int lowest = 0);

    // The input phase: delivers due script events, then turns everything queued into this
    // frame's view. The input system calls it once a frame.
    static void Update();
    // Forgets all state, queued events and the script (between tests).
    static void Reset();
};
