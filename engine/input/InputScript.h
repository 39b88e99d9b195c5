#pragma once
// Recorded input for tests and tools (fistline --input FILE): a JSON list of events, each
// delivered on a frame or at a time counted from when the script was loaded.
//
//   [ {"frame": 30, "type": "down", "x": 540, "y": 1500},          finger 0 by default
//     {"frame": 31, "type": "move", "x": 560, "y": 1400},
//     {"frame": 32, "type": "up",   "x": 560, "y": 1400},
//     {"time": 2.0, "type": "drag", "from": [540, 1500], "to": [540, 1100], "frames": 20,
//      "finger": 0},
//     {"frame": 90, "type": "key", "key": "Escape"} ]             (or {"events": [...]})
//
// - "frame": N is the N-th frame after loading (1 is the first; 0 means the first too);
//   "time": seconds of real time after loading (simulated per frame in fixed-frame runs).
//   Exactly one of the two.
// - x, y are design pixels of the 1080 x 1920 layout with the origin at the top left, as a
//   screenshot reads; they are scaled to the screen and flipped to its bottom-left origin.
// - "drag" is a down at "from", "frames" moves (default 10) on the following frames ending
//   at "to", and an up at "to" on the frame after.
// - "key" presses and releases the key on the next frame; "down": true or false sends only
//   the press or the release.
// - A field that does not belong to the event's type is an error, so typos do not pass.
#include "engine/input/KeyCode.h"
#include "engine/scene/Math.h"

#include <string>
#include <vector>

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, ButtonDown, ButtonUp, Hover, Scroll };
    Kind kind = Kind::TouchDown;
    int id = 0;               // finger id, or mouse button for Button*
    Vector2 position{0, 0};   // screen pixels (design pixels in a script, until delivered)
    KeyCode key = KeyCode::None;
};

struct InputScriptEntry {
    bool byTime = false;
    double at = 0;            // frame number or seconds
    struct Step {
        int frameOffset = 0;  // frames after the entry's own frame
        InputEvent event;
    };
    std::vector<Step> steps;
};

class InputScript {
public:
    // Parses the text of a script; false with one message per bad entry ("<name>: entry 3
    // (drag): ...").
    static bool Parse(const std::string& text, const std::string& name, std::vector<InputScriptEntry>& out,
                      std::vector<std::string>& errors);
    // Design pixels (top-left origin) to screen pixels (bottom-left origin) for the current
    // screen size.
    static Vector2 DesignToScreen(Vector2 design);

    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;
};
