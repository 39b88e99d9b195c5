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
// - Bounds: "frame", a drag's "frames" up to a day of frames at 60 a second, "time" up to a
//   day, coordinates within 100000 design pixels of the origin, fingers 0 to 99.
// - "key" presses and releases the key on the next frame; "down": true or false sends only
//   the press or the release.
// - A field that does not belong to the event's type is an error, so typos do not pass.
#include "engine/input/KeyCode.h"
#include "engine/scene/Math.h"

#include <cstddef>
#include <optional>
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
    std::vector<Step> steps;  // what the entry sends, unless it is a drag
    // A drag's steps are made as they come due: a long drag costs no memory.
    struct Drag {
        Vector2 from{0, 0}, to{0, 0};
        int frames = 0;
        int finger = 0;
    };
    std::optional<Drag> drag;

    size_t StepCount() const;
    Step StepAt(size_t index) const;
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
    static constexpr int kMaxFrame = 24 * 60 * 60 * 60;  // a day at 60 frames a second
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr float kMaxCoordinate = 100000;      // design pixels, either way
    static constexpr int kMaxFinger = 99;
};
