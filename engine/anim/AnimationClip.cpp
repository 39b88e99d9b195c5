/*
 * Turns JSON clip files into AnimationClip objects and answers the timing questions asked during
 * playback. The registered loader reads and parses the file, then hands the root to FromValue,
 * which reads tracks and events through the helpers here, gathers their errors and returns a clip
 * only if there were none. At run time LocalTime folds an unwrapped playhead into the clip, and
 * CollectEvents lists the events passed between two playheads. Both must agree on how passes of a
 * looping or ping-pong clip are laid out in time.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {
// Playheads are sums of frame times; an event or an end within this of the playhead counts
// as reached, so 30 frames of 1/60 s reach 0.5 s whatever the rounding.
constexpr double kEps = 1e-5;

struct PropertyName {
    const char* name;
    AnimProperty property;
};
// Serves both directions, text to property and back, and also supplies the list of names in error
// messages. A new AnimProperty needs a row here, or files cannot name it and PropertyName answers
// "?".
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimProperty::PositionX},    {"localPosition.y", AnimProperty::PositionY},
    {"localPosition.z", AnimProperty::PositionZ},    {"localEulerAngles.x", AnimProperty::EulerX},
    {"localEulerAngles.y", AnimProperty::EulerY},    {"localEulerAngles.z", AnimProperty::EulerZ},
    {"localScale.x", AnimProperty::ScaleX},          {"localScale.y", AnimProperty::ScaleY},
    {"localScale.z", AnimProperty::ScaleZ},          {"active", AnimProperty::Active},
    {"color.r", AnimProperty::ColorR},               {"color.g", AnimProperty::ColorG},
    {"color.b", AnimProperty::ColorB},               {"color.a", AnimProperty::ColorA},
    {"fill", AnimProperty::Fill},
};

// Default counts as clamping, so a mode nobody resolved behaves like Once.
bool IsClampMode(WrapMode m) { return m != WrapMode::Loop && m != WrapMode::PingPong; }

std::string ListProperties() {
    std::string s;
    for (auto& p : kProperties) s += (s.empty() ? "" : ", ") + std::string(p.name);
    return s;
}

// A number fills the float slot whatever its kind, and the int slot only when it is whole: 3 gives
// i = 3 and f = 3, while 2.5 gives i = 0 and f = 2.5. A bool also sets i to 0 or 1.
bool ReadArg(const PValue& v, MethodArg& arg, LoadContext& ctx) {
    if (v.IsNumber()) {
        arg.kind = v.IsInt() ? MethodArg::Kind::Int : MethodArg::Kind::Float;
        arg.i = v.IsInt() ? static_cast<int>(v.number) : 0;
        arg.f = static_cast<float>(v.number);
        return true;
    }
    if (v.IsString()) {
        arg.kind = MethodArg::Kind::String;
        arg.s = v.text;
        return true;
    }
    if (v.IsBool()) {
        arg.kind = MethodArg::Kind::Bool;
        arg.b = v.boolean;
        arg.i = v.boolean ? 1 : 0;
        return true;
    }
    return ctx.Error("'arg' must be a number, a string or true/false, got " + v.Describe());
}

// Errors are collected rather than stopping at the first. The order in "ctx.Error(...) && ok"
// matters: with ok in front, a failure already seen would short-circuit the call and hide the
// later messages.
bool ReadTrack(const PValue& t, AnimationTrack& out, LoadContext& ctx) {
    if (!t.IsObject()) return ctx.Error("a track is an object, got " + t.Describe());
    bool ok = true;
    for (auto& [key, value] : t.members)
        if (key != "path" && key != "property" && key != "keys") ok = ctx.Error("unknown field '" + key + "'") && ok;
    if (const PValue* p = t.Get("path")) {
        if (p->IsString()) out.path = p->text;
        else ok = ctx.Error("'path' must be a string, got " + p->Describe()) && ok;
    }
    const PValue* prop = t.Get("property");
    if (!prop) ok = ctx.Error("missing 'property'") && ok;
    else if (!prop->IsString() || !AnimationClip::ParseProperty(prop->text, out.property))
        ok = ctx.Error("unknown property " + prop->Describe() + " (" + ListProperties() + ")") && ok;
    const PValue* keys = t.Get("keys");
    if (!keys) return ctx.Error("missing 'keys'");
    std::string where = ctx.where;
    // The curve reader reports under ctx.where, so it is extended for the call and put back
    // afterwards, which keeps later errors from carrying ".keys".
    ctx.where += ".keys";
    ok = FieldTraits<AnimationCurve>::Read(*keys, out.curve, ctx) && ok;
    ctx.where = where;
    // Tested only when nothing else failed, so that a curve with bad keys is not reported as empty
    // as well.
    if (ok && out.curve.keys().empty()) ok = ctx.Error("a track needs at least one key");
    return ok;
}

bool ReadEvent(const PValue& e, AnimationEvent& out, LoadContext& ctx) {
    if (!e.IsObject()) return ctx.Error("an event is an object, got " + e.Describe());
    bool ok = true;
    for (auto& [key, value] : e.members)
        if (key != "time" && key != "method" && key != "arg") ok = ctx.Error("unknown field '" + key + "'") && ok;
    const PValue* time = e.Get("time");
    if (!time || !time->IsNumber() || time->number < 0)
        ok = ctx.Error("'time' must be a number of seconds from 0") && ok;
    else out.time = static_cast<float>(time->number);
    const PValue* method = e.Get("method");
    if (!method || !method->IsString() || method->text.empty()) ok = ctx.Error("'method' must name a method") && ok;
    else out.method = method->text;
    if (const PValue* arg = e.Get("arg")) ok = ReadArg(*arg, out.arg, ctx) && ok;
    return ok;
}

// A missing list is fine and leaves out null, so callers must test the pointer before using it. A
// value of another kind is an error.
bool ReadList(const PValue& root, const char* key, LoadContext& ctx, const PValue*& out) {
    out = root.Get(key);
    if (out && !out->IsArray()) return ctx.Error(std::string("'") + key + "' must be a list, got " + out->Describe());
    return true;
}
} // namespace

bool AnimationClip::ParseProperty(std::string_view text, AnimProperty& out) {
    for (auto& p : kProperties)
        if (text == p.name) {
            out = p.property;
            return true;
        }
    // A second spelling that files may use. PropertyName still answers "fill" for it, since the
    // table holds only that one.
    if (text == "fillAmount") {
        out = AnimProperty::Fill;
        return true;
    }
    return false;
}

const char* AnimationClip::PropertyName(AnimProperty p) {
    for (auto& x : kProperties)
        if (x.property == p) return x.name;
    return "?";
}

bool AnimationClip::ParseWrapMode(std::string_view text, WrapMode& out) {
    if (text == "Default") out = WrapMode::Default;
    else if (text == "Once") out = WrapMode::Once;
    else if (text == "Loop") out = WrapMode::Loop;
    else if (text == "PingPong") out = WrapMode::PingPong;
    else if (text == "ClampForever") out = WrapMode::ClampForever;
    else return false;
    return true;
}

// On a 1 s clip, Loop takes 2.5 to 0.5 and -0.25 to 0.75, because fmod keeps the sign of the time
// and negatives need a length added. PingPong has a period of twice the length: 1.25 is a quarter
// into the way back and gives 0.75. Under Loop a time of exactly 1 gives 0, not 1.
double AnimationClip::LocalTime(double time, double length, WrapMode mode) {
    if (length <= 0) return 0;
    if (mode == WrapMode::Loop) {
        double r = std::fmod(time, length);
        return r < 0 ? r + length : r;
    }
    if (mode == WrapMode::PingPong) {
        double c = std::fmod(time, 2 * length);
        if (c < 0) c += 2 * length;
        return c <= length ? c : 2 * length - c;
    }
    return std::clamp(time, 0.0, length);
}

void AnimationClip::CollectEvents(double from, double to, bool atStart, WrapMode mode,
                                  std::vector<const AnimationEvent*>& out) const {
    if (events.empty()) return;
    const double L = length;
    const bool clamp = IsClampMode(mode) || L <= 0;
    // The first frame has no interval behind it, so only events lying at the starting position
    // itself count.
    if (atStart) {
        double local = clamp ? std::clamp(from, 0.0, std::max(L, 0.0)) : LocalTime(from, L, mode);
        for (const AnimationEvent& e : events)
            if (std::fabs(e.time - local) <= kEps) out.push_back(&e);
        return;
    }
    if (to == from) return;
    const bool forward = to > from;
    // Open at the start and closed at the end, with the tolerance shifting both edges alike, so
    // that consecutive frames share no event. Moving 0.4 to 0.5 fires an event at 0.5, and the
    // next frame, from 0.5 on, leaves it out. Going backwards mirrors this.
    auto inWindow = [&](double x) {
        return forward ? (x > from + kEps && x <= to + kEps) : (x < from - kEps && x >= to - kEps);
    };
    struct Hit {
        double at;
        const AnimationEvent* event;
    };
    std::vector<Hit> hits;
    if (clamp) {
        for (const AnimationEvent& e : events)
            if (inWindow(e.time)) hits.push_back({e.time, &e});
    } else {
        double lo = std::min(from, to), hi = std::max(from, to);
        // A stall of many loops in one frame fires the events of the last few loops only.
        lo = std::max(lo, hi - 64 * L);
        // The passes that the interval may touch, numbered from 0. On a 1 s clip, 0.9 to 2.1 gives
        // passes 0 to 2; an event at 0.5 then lies at 0.5, 1.5 and 2.5, and only 1.5 is inside the
        // window. Floor, unlike a plain cast, also numbers negative times correctly.
        long long k0 = static_cast<long long>(std::floor((lo - kEps) / L));
        long long k1 = static_cast<long long>(std::floor((hi + kEps) / L));
        for (long long k = k0; k <= k1; ++k) {
            // Odd passes run backwards, so the event's place is mirrored: at 0.25 on a 1 s clip,
            // pass 1 meets it at 1.75. The test is against 0 because an odd negative k leaves a
            // remainder of -1.
            bool back = mode == WrapMode::PingPong && (k % 2 != 0);
            for (const AnimationEvent& e : events) {
                double x = static_cast<double>(k) * L + (back ? L - e.time : e.time);
                if (!inWindow(x)) continue;
                // Ping-pong turns at the ends: the pass that ends at an event and the pass
                // that starts there meet it once.
                bool dup = std::any_of(hits.begin(), hits.end(),
                                       [&](const Hit& h) { return h.event == &e && std::fabs(h.at - x) <= kEps; });
                if (!dup) hits.push_back({x, &e});
            }
        }
    }
    // Hits come in pass by pass, so they are sorted into the direction of travel. The sort is
    // stable, which keeps events at the same moment in the clip's own order.
    std::stable_sort(hits.begin(), hits.end(),
                     [forward](const Hit& a, const Hit& b) { return forward ? a.at < b.at : a.at > b.at; });
    for (const Hit& h : hits) out.push_back(h.event);
}

// Reads the whole file even after a failure, so that one load reports as many mistakes as
// possible, and returns null if there was one.
std::shared_ptr<AnimationClip> AnimationClip::FromValue(const PValue& root, const std::string& resourcePath,
                                                        std::vector<std::string>& errors) {
    LoadContext ctx;
    ctx.file = resourcePath + ".json";
    ctx.errors = &errors;
    if (!root.IsObject()) {
        ctx.Error("a clip file holds an object, got " + root.Describe());
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->path = resourcePath;
    // The last part of the path is the fallback name: "Anim/UI_Loading_01" gives "UI_Loading_01".
    size_t slash = resourcePath.rfind('/');
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    bool ok = true;
    for (auto& [key, value] : root.members)
        if (key != "name" && key != "length" && key != "wrapMode" && key != "tracks" && key != "events")
            ok = ctx.Error("unknown field '" + key + "'") && ok;
    if (const PValue* n = root.Get("name")) {
        if (n->IsString() && !n->text.empty()) clip->name = n->text;
        else ok = ctx.Error("'name' must be a non-empty string, got " + n->Describe()) && ok;
    }
    if (const PValue* w = root.Get("wrapMode")) {
        // ParseWrapMode accepts Default, but a clip file may not use it: a state set to Default
        // asks its clip for the mode, so the clip has to give a real one.
        if (!w->IsString() || !ParseWrapMode(w->text, clip->wrapMode) || clip->wrapMode == WrapMode::Default)
            ok = ctx.Error("'wrapMode' must be Once, Loop, PingPong or ClampForever, got " + w->Describe()) && ok;
    }
    const PValue* tracks = nullptr;
    const PValue* events = nullptr;
    ok = ReadList(root, "tracks", ctx, tracks) && ok;
    ok = ReadList(root, "events", ctx, events) && ok;
    // Becomes the length when the file gives none: with the last key at 0.5 and an event at 0.8,
    // the clip lasts 0.8 s. Starting from 0 keeps the length from going negative when all keys lie
    // before 0.
    float lastKey = 0;
    if (tracks) {
        for (size_t i = 0; i < tracks->items.size(); ++i) {
            ctx.where = "tracks[" + std::to_string(i) + "]";
            AnimationTrack t;
            if (!ReadTrack(tracks->items[i], t, ctx)) {
                ok = false;
                continue;
            }
            lastKey = std::max(lastKey, t.curve.endTime());
            clip->tracks.push_back(std::move(t));
        }
    }
    if (events) {
        for (size_t i = 0; i < events->items.size(); ++i) {
            ctx.where = "events[" + std::to_string(i) + "]";
            AnimationEvent e;
            if (!ReadEvent(events->items[i], e, ctx)) {
                ok = false;
                continue;
            }
            lastKey = std::max(lastKey, e.time);
            clip->events.push_back(std::move(e));
        }
    }
    ctx.where.clear();
    clip->length = lastKey;
    if (const PValue* len = root.Get("length")) {
        if (!len->IsNumber() || len->number < 0) {
            ok = ctx.Error("'length' must be a number of seconds from 0, got " + len->Describe()) && ok;
        } else {
            clip->length = static_cast<float>(len->number);
            // An event beyond a given length could not be reached in normal play, so it is an
            // error. Keys beyond it are accepted, which lets a length cut a curve short.
            for (size_t i = 0; i < clip->events.size(); ++i)
                if (clip->events[i].time > clip->length + kEps)
                    ok = ctx.Error(fmt::format("event '{}' at {} s is after the end of the clip ({} s)", clip->events[i].method,
                                              clip->events[i].time, clip->length)) && ok;
        }
    }
    // The events keep their file order when their times are equal, and CollectEvents relies on
    // that order for ties.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return ok ? clip : nullptr;
}

// Registers the enum together with the loader. The numbers must match those of WrapMode, which are
// not consecutive.
void AnimationClip::RegisterLoader() {
    TypeRegistry::Get().AddEnum<WrapMode>(
        "WrapMode", {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    Resources::RegisterLoader<AnimationClip>(
        {".json"}, [](const std::string& file, const std::string& path) -> std::shared_ptr<AnimationClip> {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                Log::Errorf("{}.json: cannot be read", path);
                return nullptr;
            }
            std::ostringstream ss;
            ss << in.rdbuf();
            PValue root;
            std::string err;
            if (!PValue::ParseJson(ss.str(), root, err)) {
                Log::Errorf("{}.json: not valid JSON: {}", path, err);
                return nullptr;
            }
            std::vector<std::string> errors;
            auto clip = FromValue(root, path, errors);
            // FromValue only collects messages; they are logged here, and a clip with errors then
            // goes back as null.
            for (const std::string& e : errors) Log::Error(e);
            return clip;
        });
}
