#pragma once
// Writes every touch and key a run applies as an input script (fistline --record FILE), with
// the seed and the options the run had, so that `fistline --input FILE` plays it again
// exactly (fixed frames: headless or --fixed-dt). Events are written by frame as they are
// applied and flushed one by one: a run that crashes or is killed leaves a recording that
// still plays up to its last whole event.
//
//   {"seed": 12345, "options": ["--headless", "--lang", "en"], "events": [
//   {"frame": 31, "type": "down", "x": 540, "y": 1500, "finger": 0},
//   {"frame": 40, "type": "key", "key": "Escape", "down": true}
//   ], "frames": 600}
#include "engine/input/InputScript.h"

#include <cstdint>
#include <string>
#include <vector>

class InputRecorder {
public:
    // Starts a recording; frames are counted from now, like those of a script loaded now.
    // False (and a log line) when the file cannot be written.
    static bool Start(const std::string& path, uint32_t seed, const std::vector<std::string>& options);
    // Writes the number of frames the run lasted and closes the file.
    static void Stop();
    static bool recording();

    // Input calls this for every event it applies.
    static void Applied(const InputEvent& e);
};
