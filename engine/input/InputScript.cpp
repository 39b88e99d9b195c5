#include "engine/input/InputScript.h"

#include "engine/render/Screen.h"
#include "engine/resources/PValue.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>

namespace {
constexpr int kDefaultDragFrames = 10;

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
        for (auto& member : v_.members) {
            const std::string& key = member.first;
            bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
            if (!known) Fail("field '" + key + "' does not belong to a '" + type + "' event");
        }
    }

    // A coordinate in design pixels.
    bool Number(const char* key, float& out) {
        const PValue* p = v_.Get(key);
        if (!p) return Fail(std::string("missing '") + key + "'");
        if (!IsCoordinate(*p))
            return Fail(fmt::format("'{}' must be a number from -{} to {} (design pixels), got {}", key, kMax, kMax, p->Describe()));
        out = static_cast<float>(p->number);
        return true;
    }

    bool Point(const char* key, Vector2& out) {
        const PValue* p = v_.Get(key);
        if (!p) return Fail(std::string("missing '") + key + "'");
        if (!p->IsArray() || p->items.size() != 2 || !IsCoordinate(p->items[0]) || !IsCoordinate(p->items[1]))
            return Fail(fmt::format("'{}' must be [x, y], each from -{} to {} (design pixels), got {}", key, kMax, kMax,
                                    p->Describe()));
        out = Vector2(static_cast<float>(p->items[0].number), static_cast<float>(p->items[1].number));
        return true;
    }

    // A whole number from `min` to `max`, or `fallback` when absent.
    bool Count(const char* key, int min, int max, int fallback, int& out) {
        const PValue* p = v_.Get(key);
        if (!p) {
            out = fallback;
            return true;
        }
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
        r.Fail("missing 'type' (down, move, up, drag, key)");
        return;
    }
    const std::string& type = typeValue->text;
    ReadWhen(e, r, out);
    using K = InputEvent::Kind;
    if (type == "down" || type == "move" || type == "up") {
        r.Only({"frame", "time", "type", "x", "y", "finger"}, type);
        InputEvent ev;
        ev.kind = type == "down" ? K::TouchDown : type == "move" ? K::TouchMove : K::TouchUp;
        r.Number("x", ev.position.x);
        r.Number("y", ev.position.y);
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
        if (!down || down->boolean) out.steps.push_back({0, {K::KeyDown, 0, {0, 0}, key}});
        if (!down) out.steps.push_back({1, {K::KeyUp, 0, {0, 0}, key}});
        else if (!down->boolean) out.steps.push_back({0, {K::KeyUp, 0, {0, 0}, key}});
    } else {
        r.Fail("unknown type '" + type + "' (down, move, up, drag, key)");
    }
}
} // namespace

size_t InputScriptEntry::StepCount() const {
    return drag ? static_cast<size_t>(drag->frames) + 2 : steps.size();
}

InputScriptEntry::Step InputScriptEntry::StepAt(size_t index) const {
    if (!drag) return steps[index];
    using K = InputEvent::Kind;
    const Drag& d = *drag;
    int i = static_cast<int>(index);
    if (i == 0) return {0, {K::TouchDown, d.finger, d.from, KeyCode::None}};
    if (i > d.frames) return {d.frames + 1, {K::TouchUp, d.finger, d.to, KeyCode::None}};
    float t = static_cast<float>(i) / static_cast<float>(d.frames);
    return {i, {K::TouchMove, d.finger, d.from + (d.to - d.from) * t, KeyCode::None}};
}

Vector2 InputScript::DesignToScreen(Vector2 design) {
    float sx = static_cast<float>(Screen::width()) / kDesignWidth;
    float sy = static_cast<float>(Screen::height()) / kDesignHeight;
    return Vector2(design.x * sx, static_cast<float>(Screen::height()) - design.y * sy);
}

bool InputScript::Parse(const std::string& text, const std::string& name, std::vector<InputScriptEntry>& out,
                        std::vector<std::string>& errors) {
    out.clear();
    PValue root;
    std::string err;
    if (!PValue::ParseJson(text, root, err)) {
        errors.push_back(name + ": not valid JSON: " + err);
        return false;
    }
    const PValue* list = &root;
    if (root.IsObject()) {
        list = root.Get("events");
        bool onlyEvents = root.members.size() == 1;
        if (!list || !onlyEvents) {
            errors.push_back(name + ": expected a list of events, or {\"events\": [...]}");
            return false;
        }
    }
    if (!list->IsArray()) {
        errors.push_back(name + ": expected a list of events, got " + list->Describe());
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < list->items.size(); ++i) {
        const PValue& e = list->items[i];
        std::string prefix = fmt::format("{}: entry {}", name, i);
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
        out.push_back(std::move(entry));
    }
    if (!ok) out.clear();
    return ok;
}
