#pragma once
// Recorded input for tests and tools (fistline --input FILE): a JSON list of events, each
// delivered on a frame or at a time counted from when the script was loaded.
//
//   [ {"frame": 30, "type": "down", "x": 540, "y": 1500},          finger 0 by default
//     {"frame": 31, "type": "move", "x": 560, "y": 1400},
//     {"frame": 32, "type": "up",   "x": 560, "y": 1400},
//     {"time": 2.0, "type": "drag", "from": [540, 1500], "to": [540, 1100], "frames": 20,
//      "finger": 0},
//     {"frame": 90, "type": "key", "key": "Escape"} ]
//   or {"events": [...]}, which a recording (InputRecorder) extends with "seed", "options"
//   and "frames"; a recording cut short by a crash plays up to its last whole event.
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
// - "cancel" cancels the finger's touch ("finger" only).
// - "key" presses and releases the key on the next frame; "down": true or false sends only
//   the press or the release.
// - A field that does not belong to the event's type is an error, so typos do not pass.
#include "engine/input/KeyCode.h"
#include "engine/scene/Math.h"

#include <cstddef>
#include <cstdint>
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

// A point of the 1080 x 1920 layout, top-left origin. Kept in double until it is scaled to
// the screen, so that a recorded point comes back as the very same screen pixel.
struct DesignPoint {
    double x = 0, y = 0;
};

struct InputScriptEntry {
    bool byTime = false;
    double at = 0;            // frame number or seconds
    struct Step {
        int frameOffset = 0;  // frames after the entry's own frame
        InputEvent event;     // its position: the design point as floats, until delivered
        DesignPoint design;   // of a touch
    };
    std::vector<Step> steps;  // what the entry sends, unless it is a drag
    // A drag's steps are made as they come due: a long drag costs no memory.
    struct Drag {
        DesignPoint from, to;
        int frames = 0;
        int finger = 0;
    };
    std::optional<Drag> drag;

    size_t StepCount() const;
    Step StepAt(size_t index) const;
};

// What a recording (fistline --record) holds besides its events.
struct InputRecordingInfo {
    std::optional<uint32_t> seed;       // of the random source
    std::vector<std::string> options;   // the command line words the run had
    std::optional<long long> frames;    // how long it ran (absent when it was cut short)
};

class InputScript {
public:
    // Parses the text of a script; false with one message per bad entry ("<name>: entry 3
    // (drag): ...").
    static bool Parse(const std::string& text, const std::string& name, std::vector<InputScriptEntry>& out,
                      std::vector<std::string>& errors);
    // The seed, options and length of a recording; all absent for a plain script. False with
    // messages when the text cannot be read or those fields are wrong.
    static bool ReadRecordingInfo(const std::string& text, const std::string& name, InputRecordingInfo& out,
                                  std::vector<std::string>& errors);
    // Design pixels (top-left origin) to screen pixels (bottom-left origin) for the current
    // screen size.
    static Vector2 DesignToScreen(Vector2 design);
    static Vector2 DesignPointToScreen(DesignPoint design);
    // The inverse, chosen so that DesignToScreen gives back the very same point.
    static DesignPoint ScreenToDesign(Vector2 screen);

    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;
    static constexpr int kMaxFrame = 24 * 60 * 60 * 60;  // a day at 60 frames a second
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static constexpr float kMaxCoordinate = 100000;      // design pixels, either way
    static constexpr int kMaxFinger = 99;
};
