/*
 * Streams the applied touches and keys into a JSON file that InputScript can parse. Start writes
 * the head and leaves the event list open, Applied appends one line for each touch or key event,
 * and Stop closes the list. The three share one Recording, whose file is null while nothing is
 * recorded.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/KeyCode.h"
#include "engine/resources/PValue.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace {
struct Recording {
    std::FILE* file = nullptr;
    std::string path;
    long long startFrame = 0;
    bool first = true;
};

Recording& R() {
    static Recording r;
    return r;
}

// Shortest text that reads back as the same double.
std::string Coordinate(double v) { return std::isfinite(v) ? fmt::format("{}", v) : "0"; }

void Write(const std::string& text) {
    Recording& r = R();
    if (!r.file) return;
    // One write and a flush per event: what a crash or a kill leaves is whole lines.
    if (std::fwrite(text.data(), 1, text.size(), r.file) != text.size() || std::fflush(r.file) != 0) {
        // A failed write ends the recording by closing the file and clearing the pointer, so
        // callers have to look at r.file again afterwards.
        Log::Errorf("Recording {}: cannot be written; recording stops", r.path);
        std::fclose(r.file);
        r.file = nullptr;
    }
}
} // namespace

bool InputRecorder::Start(const std::string& path, uint32_t seed, const std::vector<std::string>& options) {
    // A recording still running is completed first, before its file pointer is overwritten.
    Stop();
    Recording& r = R();
    r.file = std::fopen(path.c_str(), "wb");
    if (!r.file) {
        Log::Errorf("Recording {}: cannot be created", path);
        return false;
    }
    r.path = path;
    r.startFrame = Time::frameCount();
    r.first = true;
    PValue list;
    list.kind = PValue::Kind::Array;
    for (const std::string& o : options) list.items.push_back(PValue::MakeString(o));
    Write(fmt::format("{{\"seed\": {}, \"options\": {}, \"events\": [", seed, list.ToJson()));
    // The file may open and the head still fail to write; Write has then cleared the pointer.
    return r.file != nullptr;
}

void InputRecorder::Stop() {
    Recording& r = R();
    if (!r.file) return;
    Write(fmt::format("\n], \"frames\": {}}}\n", Time::frameCount() - r.startFrame));
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
}

bool InputRecorder::recording() { return R().file != nullptr; }

void InputRecorder::Applied(const InputEvent& e) {
    Recording& r = R();
    if (!r.file) return;
    using K = InputEvent::Kind;
    std::string body;
    switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp: {
        // Stored in design pixels, so a replay scales to the screen it runs on.
        DesignPoint d = InputScript::ScreenToDesign(e.position);
        const char* type = e.kind == K::TouchDown ? "down" : e.kind == K::TouchMove ? "move" : "up";
        body = fmt::format(R"("type": "{}", "x": {}, "y": {}, "finger": {})", type, Coordinate(d.x), Coordinate(d.y), e.id);
        break;
    }
    case K::TouchCancel: body = fmt::format(R"("type": "cancel", "finger": {})", e.id); break;
    case K::KeyDown:
    case K::KeyUp:
        body = fmt::format(R"("type": "key", "key": "{}", "down": {})", KeyCodeName(e.key), e.kind == K::KeyDown);
        break;
    default: return; // hover, scroll and the mouse's other buttons play no part in the game
    }
    long long frame = Time::frameCount() - r.startFrame;
    // The comma goes in front of each event but the first, so a file cut after a whole event ends
    // without a dangling comma.
    Write(fmt::format("{}\n{{\"frame\": {}, {}}}", r.first ? "" : ",", frame, body));
    r.first = false;
}
