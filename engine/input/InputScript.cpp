/*
 * Reads input scripts and recordings from JSON into entries, and converts points between design
 * pixels and screen pixels. Parse gets the root, closing the end of a recording that was cut
 * short, checks the fields beside the event list and has ReadEntry turn each event into steps or a
 * drag. An EntryReader gathers the problems of one entry instead of stopping at the first, and a
 * single bad entry makes the whole script fail. StepCount and StepAt then hand out an entry's
 * steps one at a time.
 */
#include "engine/input/InputScript.h"

#include "engine/render/Screen.h"
#include "engine/resources/PValue.h"
#include "engine/scene/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <initializer_list>

namespace {
// A drag without 'frames' thus takes 12 steps: the press, 10 moves and the release.
constexpr int kDefaultDragFrames = 10;

// Checks the fields of one event. A check that fails adds a message and clears ok_, which is never
// set again, so callers may ignore the returned bools and ask ok() at the end. It keeps references
// to the event and the error list, which have to outlive it.
class EntryReader {
public:
    EntryReader(const PValue& v, std::string prefix, std::vector<std::string>& errors)
        : v_(v), prefix_(std::move(prefix)), errors_(errors) {}

    bool Fail(const std::string& message) {
        errors_.push_back(prefix_ + ": " + message);
        ok_ = false;
        return false;
    }
    bool ok() const { return ok_; }

    // Every member must be one of `allowed`.
    void Only(std::initializer_list<const char*> allowed, const std::string& type) {
        // An unknown member is an error, so a misspelt 'finger' is reported instead of quietly
        // meaning finger 0.
        for (auto& member : v_.members) {
            const std::string& key = member.first;
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
            if (!known) Fail("field '" + key + "' does not belong to a '" + type + "' event");
        }
    }

    // A coordinate in design pixels.
    bool Number(const char* key, double& out) {
        const PValue* p = v_.Get(key);
        if (!p) return Fail(std::string("missing '") + key + "'");
        if (!IsCoordinate(*p))
            return Fail(fmt::format("'{}' must be a number from -{} to {} (design pixels), got {}", key, kMax, kMax, p->Describe()));
        out = p->number;
        return true;
    }

    bool Point(const char* key, DesignPoint& out) {
        const PValue* p = v_.Get(key);
        if (!p) return Fail(std::string("missing '") + key + "'");
        if (!p->IsArray() || p->items.size() != 2 || !IsCoordinate(p->items[0]) || !IsCoordinate(p->items[1]))
            return Fail(fmt::format("'{}' must be [x, y], each from -{} to {} (design pixels), got {}", key, kMax, kMax,
                                    p->Describe()));
        out = DesignPoint{p->items[0].number, p->items[1].number};
        return true;
    }

    // A whole number from `min` to `max`, or `fallback` when absent.
    bool Count(const char* key, int min, int max, int fallback, int& out) {
        const PValue* p = v_.Get(key);
        if (!p) {
            out = fallback;
            return true;
        }
        // The negated comparisons also reject NaN, and the range is checked on the double before
        // the cast, so the cast cannot overflow an int.
        if (!p->IsNumber() || !p->integral || !(p->number >= min) || !(p->number <= max))
            return Fail(fmt::format("'{}' must be a whole number from {} to {}, got {}", key, min, max, p->Describe()));
        out = static_cast<int>(p->number);
        return true;
    }

private:
    static constexpr float kMax = InputScript::kMaxCoordinate;
    static bool IsCoordinate(const PValue& p) { return p.IsNumber() && p.number >= -kMax && p.number <= kMax; }

    const PValue& v_;
    std::string prefix_;
    std::vector<std::string>& errors_;
    bool ok_ = true;
};

bool ReadWhen(const PValue& e, EntryReader& r, InputScriptEntry& out) {
    const PValue* frame = e.Get("frame");
    const PValue* time = e.Get("time");
    // Equal means that both are there or both are missing.
    if ((frame != nullptr) == (time != nullptr)) return r.Fail("give exactly one of 'frame' and 'time'");
    if (frame) {
        int f = 0;
        if (!r.Count("frame", 0, InputScript::kMaxFrame, 0, f)) return false;
        out.at = f;
        return true;
    }
    if (!time->IsNumber() || !(time->number >= 0) || !(time->number <= InputScript::kMaxSeconds))
        return r.Fail(fmt::format("'time' must be a number of seconds from 0 to {}, got {}", InputScript::kMaxSeconds,
                                  time->Describe()));
    out.byTime = true;
    out.at = time->number;
    return true;
}

void ReadEntry(const PValue& e, EntryReader& r, InputScriptEntry& out) {
    const PValue* typeValue = e.Get("type");
    if (!typeValue || !typeValue->IsString()) {
        r.Fail("missing 'type' (down, move, up, cancel, drag, key)");
        return;
    }
    const std::string& type = typeValue->text;
    // The result is not needed here: a failure is kept in the reader, and going on lets one run
    // report the other problems of the entry too.
    ReadWhen(e, r, out);
    using K = InputEvent::Kind;
    if (type == "down" || type == "move" || type == "up") {
        r.Only({"frame", "time", "type", "x", "y", "finger"}, type);
        InputEvent ev;
        ev.kind = type == "down" ? K::TouchDown : type == "move" ? K::TouchMove : K::TouchUp;
        DesignPoint at;
        r.Number("x", at.x);
        r.Number("y", at.y);
        r.Count("finger", 0, InputScript::kMaxFinger, 0, ev.id);
        // Still in design pixels; the point itself goes along in double, and the screen position
        // is worked out from it at delivery.
        ev.position = Vector2(static_cast<float>(at.x), static_cast<float>(at.y));
        out.steps.push_back({0, ev, at});
    } else if (type == "cancel") {
        r.Only({"frame", "time", "type", "finger"}, type);
        InputEvent ev;
        ev.kind = K::TouchCancel;
        r.Count("finger", 0, InputScript::kMaxFinger, 0, ev.id);
        out.steps.push_back({0, ev});
    } else if (type == "drag") {
        r.Only({"frame", "time", "type", "from", "to", "frames", "finger"}, type);
        InputScriptEntry::Drag d;
        r.Point("from", d.from);
        r.Point("to", d.to);
        r.Count("frames", 1, InputScript::kMaxFrame, kDefaultDragFrames, d.frames);
        r.Count("finger", 0, InputScript::kMaxFinger, 0, d.finger);
        if (!r.ok()) return;
        // Only the end points, the frame count and the finger are kept; StepAt works out each move
        // when asked, so a long drag takes no more memory than a short one.
        out.drag = d;
    } else if (type == "key") {
        r.Only({"frame", "time", "type", "key", "down"}, type);
        const PValue* k = e.Get("key");
        KeyCode key = KeyCode::None;
        if (!k) r.Fail("missing 'key'");
        else if (!k->IsString() || (key = KeyCodeFromName(k->text)) == KeyCode::None)
            r.Fail("unknown key " + k->Describe() + " (names like Escape, Space, Return, A, Alpha1, F5, UpArrow)");
        const PValue* down = e.Get("down");
        if (down && !down->IsBool()) r.Fail("'down' must be true or false, got " + down->Describe());
        if (!r.ok()) return;
        // Without 'down' the key is tapped: pressed on the entry's first frame and released on the
        // next. With true it is only pressed and stays held until another event releases it; with
        // false it is only released.
        if (!down || down->boolean) out.steps.push_back({0, {K::KeyDown, 0, {0, 0}, key}});
        if (!down) out.steps.push_back({1, {K::KeyUp, 0, {0, 0}, key}});
        else if (!down->boolean) out.steps.push_back({0, {K::KeyUp, 0, {0, 0}, key}});
    } else {
        r.Fail("unknown type '" + type + "' (down, move, up, cancel, drag, key)");
    }
}
} // namespace

size_t InputScriptEntry::StepCount() const {
    return drag ? static_cast<size_t>(drag->frames) + 2 : steps.size();
}

// The index has to be below StepCount(). For a drag from (0, 0) to (100, 50) in 10 frames, index 3
// gives t = 0.3: a move to (30, 15) three frames after the start. Index 10 is the move onto the
// end point, and index 11 the release one frame later.
InputScriptEntry::Step InputScriptEntry::StepAt(size_t index) const {
    if (!drag) return steps[index];
    using K = InputEvent::Kind;
    const Drag& d = *drag;
    int i = static_cast<int>(index);
    auto step = [&](int offset, K kind, DesignPoint p) {
        return Step{offset, {kind, d.finger, Vector2(static_cast<float>(p.x), static_cast<float>(p.y)), KeyCode::None}, p};
    };
    if (i == 0) return step(0, K::TouchDown, d.from);
    if (i > d.frames) return step(d.frames + 1, K::TouchUp, d.to);
    const double t = static_cast<double>(i) / static_cast<double>(d.frames);
    return step(i, K::TouchMove, {d.from.x + (d.to.x - d.from.x) * t, d.from.y + (d.to.y - d.from.y) * t});
}

Vector2 InputScript::DesignToScreen(Vector2 design) { return DesignPointToScreen(DesignPoint{design.x, design.y}); }

// Design y grows downwards from the top, screen y upwards from the bottom. On a 960 pixel high
// screen at half the design scale, design (540, 1500) gives x = 270 and y = 960 - 750 = 210.
Vector2 InputScript::DesignPointToScreen(DesignPoint design) {
    const double sx = static_cast<double>(Screen::width()) / kDesignWidth;
    const double sy = static_cast<double>(Screen::height()) / kDesignHeight;
    return Vector2(static_cast<float>(design.x * sx), static_cast<float>(static_cast<double>(Screen::height()) - design.y * sy));
}

DesignPoint InputScript::ScreenToDesign(Vector2 screen) {
    const double sx = static_cast<double>(Screen::width()) / kDesignWidth;
    const double sy = static_cast<double>(Screen::height()) / kDesignHeight;
    const double h = static_cast<double>(Screen::height());
    // Without a screen size there is no scale to divide by, so the point comes back unchanged.
    if (sx <= 0 || sy <= 0) return DesignPoint{screen.x, screen.y};
    // In double the inverse comes back to the same float pixel; a few steps either way
    // cover what rounding leaves.
    auto exact = [](double guess, float target, auto forward) {
        if (forward(guess) == target) return guess;
        double up = guess, down = guess;
        // Tries the neighbouring doubles on both sides, at most 64 each way, until one maps back
        // to the exact pixel; if none does, the plain quotient stands.
        for (int i = 0; i < 64; ++i) {
            up = std::nextafter(up, std::numeric_limits<double>::infinity());
            down = std::nextafter(down, -std::numeric_limits<double>::infinity());
            if (forward(up) == target) return up;
            if (forward(down) == target) return down;
        }
        return guess;
    };
    // The lambdas repeat the formulas of DesignPointToScreen and have to change with them, or a
    // replayed touch could land on a slightly different pixel than the recorded one.
    const double x = exact(screen.x / sx, screen.x, [&](double d) { return static_cast<float>(d * sx); });
    const double y = exact((h - screen.y) / sy, screen.y, [&](double d) { return static_cast<float>(h - d * sy); });
    return DesignPoint{x, y};
}

namespace {
// A recording cut short by a crash or a kill ends inside its list of events: closed after
// its last whole event it plays up to there.
bool ReadCutShortRecording(const std::string& text, PValue& root) {
    // Looks for the head exactly as InputRecorder writes it, spacing included.
    if (text.find("\"events\": [") == std::string::npos) return false;
    std::string err;
    auto closed = [&](std::string body) {
        // A comma left at the end would make the closed list invalid JSON.
        while (!body.empty() && (body.back() == ',' || body.back() == '\n' || body.back() == ' ' || body.back() == '\r'))
            body.pop_back();
        return PValue::ParseJson(body + "\n]}", root, err) && root.IsObject();
    };
    if (closed(text)) return true;
    // Handles a cut inside an event: when the last line is {"frame": 40, "ty, dropping it leaves
    // the event before it with its comma, which closed() strips before adding the brackets.
    size_t lastLine = text.rfind('\n');
    return lastLine != std::string::npos && closed(text.substr(0, lastLine));
}

bool ReadRoot(const std::string& text, const std::string& name, PValue& root, std::vector<std::string>& errors) {
    std::string err;
    if (PValue::ParseJson(text, root, err)) return true;
    if (ReadCutShortRecording(text, root)) {
        Log::Warningf("Input script {}: a recording cut short; it plays up to its last whole event", name);
        return true;
    }
    errors.push_back(name + ": not valid JSON: " + err);
    return false;
}

// The members of a recording besides its events.
bool ReadRecordingFields(const PValue& root, const std::string& name, InputRecordingInfo& info, std::vector<std::string>& errors) {
    bool ok = true;
    auto fail = [&](const std::string& m) {
        errors.push_back(name + ": " + m);
        ok = false;
    };
    // Goes on after a failure, so the problems are listed together. Absent fields leave their
    // defaults in info.
    for (const auto& member : root.members) {
        const std::string& key = member.first;
        const PValue& v = member.second;
        if (key == "events") continue;
        if (key == "seed") {
            if (!v.IsNumber() || !v.integral || !(v.number >= 0) || !(v.number <= 4294967295.0))
                fail("'seed' must be a whole number from 0 to 4294967295, got " + v.Describe());
            else info.seed = static_cast<uint32_t>(v.number);
        } else if (key == "options") {
            bool strings = v.IsArray() && std::all_of(v.items.begin(), v.items.end(), [](const PValue& o) { return o.IsString(); });
            if (!strings) fail("'options' must be a list of command line words, got " + v.Describe());
            else
                for (const PValue& o : v.items) info.options.push_back(o.text);
        } else if (key == "frames") {
            // The limit is 2 to the power of 53, up to which a double holds each whole number
            // exactly.
            if (!v.IsNumber() || !v.integral || !(v.number >= 0) || !(v.number <= 9007199254740992.0))
                fail("'frames' must be a whole number from 0, got " + v.Describe());
            else info.frames = static_cast<long long>(v.number);
        } else {
            fail("unknown field '" + key + "' (a script is a list of events, or {\"events\": [...]} with the 'seed', "
                 "'options' and 'frames' of a recording)");
        }
    }
    return ok;
}
} // namespace

// Does not look at the events, so a true here says nothing about whether Parse accepts them.
bool InputScript::ReadRecordingInfo(const std::string& text, const std::string& name, InputRecordingInfo& out,
                                    std::vector<std::string>& errors) {
    out = InputRecordingInfo();
    PValue root;
    if (!ReadRoot(text, name, root, errors)) return false;
    if (!root.IsObject()) return true; // a plain list of events
    return ReadRecordingFields(root, name, out, errors);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::vector<InputScriptEntry>& out,
                        std::vector<std::string>& errors) {
    out.clear();
    PValue root;
    if (!ReadRoot(text, name, root, errors)) return false;
    const PValue* list = &root;
    if (root.IsObject()) {
        list = root.Get("events");
        if (!list) {
            errors.push_back(name + ": expected a list of events, or {\"events\": [...]}");
            return false;
        }
        InputRecordingInfo info;
        // The values are thrown away but still checked, so a bad 'seed' makes the whole script
        // fail.
        if (!ReadRecordingFields(root, name, info, errors)) return false;
    }
    if (!list->IsArray()) {
        errors.push_back(name + ": expected a list of events, got " + list->Describe());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list->items.size(); ++i) {
        const PValue& e = list->items[i];
        std::string prefix = fmt::format("{}: entry {}", name, i);
        // Gives messages such as "run.json: entry 3 (drag): missing 'from'"; entries are counted
        // from 0.
        if (const PValue* t = e.IsObject() ? e.Get("type") : nullptr; t && t->IsString()) prefix += " (" + t->text + ")";
        EntryReader r(e, prefix, errors);
        if (!e.IsObject()) {
            r.Fail("an event is an object, got " + e.Describe());
            ok = false;
            continue;
        }
        InputScriptEntry entry;
        ReadEntry(e, r, entry);
        if (!r.ok()) {
            ok = false;
            continue;
        }
        // Entries keep the order of the file and need not be sorted by time, as the player in
        // Input.cpp goes through the whole list on each update.
        out.push_back(std::move(entry));
    }
    // All or nothing: entries that were read well are dropped too, so no caller can play part of a
    // script.
    if (!ok) out.clear();
    return ok;
}
