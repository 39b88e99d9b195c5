/*
 * Holds a curve as keys sorted by time and evaluates it with cubic Hermite segments between them.
 * The constructor, SetKeys and AddKey keep the order that Evaluate's binary search and the tangent
 * code depend on. Tangents are stored in the keys and are not derived on evaluation, so whoever
 * changes keys decides when to recompute them. The second half reads curves from parsed JSON, as a
 * plain key list, an object with keys and a tangent mode, or a named preset, and writes the result
 * only when the input is valid.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// As a tangent, infinity marks a step: Evaluate holds the earlier key's value instead of
// interpolating.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Slope of the straight line between two keys. Keys at the same time give 0 rather than a division
// by zero.
float Secant(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}
} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With no duration there is no slope, so one key remains and the end value is dropped.
    if (timeEnd == timeStart) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    // The times may come in reverse: from (1, 10) to (0, 0) the slope is still 10, and the
    // constructor puts the keys in order.
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeEnd == timeStart) return AnimationCurve({{timeStart, valueStart, 0, 0}});
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeEnd == timeStart) return AnimationCurve({{timeStart, value, 0, 0}});
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

void AnimationCurve::Sort() {
    // Stable, so keys at equal times keep the order they were given in, which decides the value on
    // each side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

// Returns the index of the new key, which goes after existing keys of the same time. Tangents are
// left as given, and so are those of the neighbours.
int AnimationCurve::AddKey(Keyframe k) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
    it = keys_.insert(it, k);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    // The neighbours are smoothed as well, since their slopes depend on the new key. This
    // overwrites tangents they had been given explicitly.
    int i = AddKey(Keyframe{time, value, 0, 0});
    SmoothTangents(i);
    if (i > 0) SmoothTangents(i - 1);
    if (i + 1 < length()) SmoothTangents(i + 1);
    return i;
}

// Monotone-preserving tangents: a key that is a local peak or trough (or repeats a
// neighbour's value) gets a flat tangent, others the centred difference limited so that
// the segment cannot overshoot its keys. The end keys take the slope towards their
// neighbour, so two keys give a straight line.
void AnimationCurve::SmoothTangents(int index) {
    if (index < 0 || index >= length()) return;
    Keyframe& k = keys_[static_cast<size_t>(index)];
    size_t i = static_cast<size_t>(index);
    if (keys_.size() < 2) {
        k.inTangent = k.outTangent = 0;
        return;
    }
    float m = 0;
    if (i == 0) {
        m = Secant(keys_[0], keys_[1]);
    } else if (i + 1 == keys_.size()) {
        m = Secant(keys_[i - 1], keys_[i]);
    } else {
        float left = Secant(keys_[i - 1], keys_[i]);
        float right = Secant(keys_[i], keys_[i + 1]);
        // Opposite signs mean a peak or trough, and a zero means a flat side; a slope other than 0
        // would push the curve past the key's value.
        if (left * right <= 0) {
            m = 0;
        } else {
            float span = keys_[i + 1].time - keys_[i - 1].time;
            m = span > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / span : 0.0f;
            // For keys (0, 0), (1, 1) and (2, 9) the side slopes are 1 and 8 and the centred one
            // is 4.5. The limit is 3 times the smaller side, so the tangent becomes 3.
            float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
            if (std::fabs(m) > limit) m = std::copysign(limit, m);
        }
    }
    k.inTangent = k.outTangent = m;
}

// Replaces the tangents of every key, including explicit ones. Keys must already be in order, as
// the slopes are taken from neighbouring entries.
void AnimationCurve::SetTangents(TangentMode mode) {
    for (size_t i = 0; i < keys_.size(); ++i) {
        Keyframe& k = keys_[i];
        switch (mode) {
        case TangentMode::Smooth: SmoothTangents(static_cast<int>(i)); break;
        case TangentMode::Flat: k.inTangent = k.outTangent = 0; break;
        case TangentMode::Constant: k.inTangent = k.outTangent = kInf; break;
        case TangentMode::Linear:
            // Each side takes the slope of its own segment, which makes corners: with keys (0, 0),
            // (1, 2) and (3, 2) the middle key gets 2 coming in and 0 going out. The end keys use
            // their only segment for both sides, and a single key gets 0.
            k.inTangent = i > 0 ? Secant(keys_[i - 1], k) : (keys_.size() > 1 ? Secant(k, keys_[1]) : 0.0f);
            k.outTangent = i + 1 < keys_.size() ? Secant(k, keys_[i + 1]) : k.inTangent;
            break;
        }
    }
}

// Outside the keys the curve holds its first or last value, and an empty curve gives 0. These
// early returns also guarantee that the search below finds a key with another one before it.
float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& x) { return t < x.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // One infinite tangent on either side makes the whole segment a step. It must be caught before
    // the polynomial, where infinity would spoil the result. The new value starts exactly at b's
    // time, because the search then moves to the next segment.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. With
    // flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// ---- reading from files -----------------------------------------------------------------

namespace {
// A missing optional member succeeds and leaves out untouched, so callers set their defaults
// beforehand.
bool ReadNumberMember(const PValue& obj, const char* key, float& out, bool required, LoadContext& ctx) {
    const PValue* v = obj.Get(key);
    if (!v) return required ? ctx.Error(std::string("missing '") + key + "'") : true;
    if (!v->IsNumber()) return ctx.Error(std::string("'") + key + "' must be a number, got " + v->Describe());
    out = static_cast<float>(v->number);
    return true;
}

// Reports each unknown member instead of ignoring it, so that a misspelt optional field does not
// silently leave the default in use.
bool CheckMembers(const PValue& obj, std::initializer_list<const char*> allowed, LoadContext& ctx) {
    bool ok = true;
    for (auto& [key, value] : obj.members) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) ok = ctx.Error("unknown field '" + key + "' in a curve") && ok;
    }
    return ok;
}

// The keys of a list; `explicitTangent[i]` tells which keys came with their tangents.
bool ReadKeyList(const PValue& list, std::vector<Keyframe>& keys, std::vector<bool>& explicitTangent, LoadContext& ctx) {
    if (!list.IsArray()) return ctx.Error("curve keys must be a list, got " + list.Describe());
    bool ok = true;
    std::string where = ctx.where;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const PValue& k = list.items[i];
        ctx.where = where + "[" + std::to_string(i) + "]";
        Keyframe key;
        bool tangents = false;
        if (k.IsArray()) {
            bool numbers = std::all_of(k.items.begin(), k.items.end(), [](const PValue& x) { return x.IsNumber(); });
            if (!numbers || (k.items.size() != 2 && k.items.size() != 4)) {
                ok = ctx.Error("a key is [time, value] or [time, value, inTangent, outTangent], got " + k.Describe()) && ok;
                continue;
            }
            key.time = static_cast<float>(k.items[0].number);
            key.value = static_cast<float>(k.items[1].number);
            if (k.items.size() == 4) {
                key.inTangent = static_cast<float>(k.items[2].number);
                key.outTangent = static_cast<float>(k.items[3].number);
                tangents = true;
            }
        } else if (k.IsObject()) {
            bool good = CheckMembers(k, {"time", "value", "inTangent", "outTangent"}, ctx);
            good = ReadNumberMember(k, "time", key.time, true, ctx) && good;
            good = ReadNumberMember(k, "value", key.value, true, ctx) && good;
            bool hasIn = k.Get("inTangent") != nullptr, hasOut = k.Get("outTangent") != nullptr;
            // A lone tangent is refused because explicitTangent holds one flag per key and could
            // not say which side to compute.
            if (hasIn != hasOut) good = ctx.Error("give both 'inTangent' and 'outTangent', or neither") && good;
            good = ReadNumberMember(k, "inTangent", key.inTangent, false, ctx) && good;
            good = ReadNumberMember(k, "outTangent", key.outTangent, false, ctx) && good;
            tangents = hasIn && hasOut;
            if (!good) {
                ok = false;
                continue;
            }
        } else {
            ok = ctx.Error("a key is [time, value] or an object, got " + k.Describe()) && ok;
            continue;
        }
        // Evaluation and sorting need finite numbers here. Tangents are not tested, as an infinite
        // one has a meaning of its own.
        if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
            ok = ctx.Error("key time and value must be finite") && ok;
            continue;
        }
        keys.push_back(key);
        explicitTangent.push_back(tangents);
    }
    ctx.where = where;
    return ok;
}

// The caller must have checked that "preset" exists, since p is used without a null test.
bool ReadPreset(const PValue& v, AnimationCurve& out, LoadContext& ctx) {
    const PValue* p = v.Get("preset");
    if (!p->IsString()) return ctx.Error("'preset' must be a name, got " + p->Describe());
    // Defaults for omitted members: a preset given by name alone runs from 0 to 1 in both time and
    // value, and Constant holds 0.
    float t0 = 0, v0 = 0, t1 = 1, v1 = 1, value = 0;
    bool ok = true;
    if (p->text == "Linear" || p->text == "EaseInOut") {
        ok = CheckMembers(v, {"preset", "timeStart", "valueStart", "timeEnd", "valueEnd"}, ctx);
        ok = ReadNumberMember(v, "timeStart", t0, false, ctx) && ok;
        ok = ReadNumberMember(v, "valueStart", v0, false, ctx) && ok;
        ok = ReadNumberMember(v, "timeEnd", t1, false, ctx) && ok;
        ok = ReadNumberMember(v, "valueEnd", v1, false, ctx) && ok;
        // Assigned only after every member was read without error, so a failed read leaves the
        // caller's curve as it was.
        if (ok) out = p->text == "Linear" ? AnimationCurve::Linear(t0, v0, t1, v1) : AnimationCurve::EaseInOut(t0, v0, t1, v1);
        return ok;
    }
    if (p->text == "Constant") {
        ok = CheckMembers(v, {"preset", "timeStart", "timeEnd", "value"}, ctx);
        ok = ReadNumberMember(v, "timeStart", t0, false, ctx) && ok;
        ok = ReadNumberMember(v, "timeEnd", t1, false, ctx) && ok;
        ok = ReadNumberMember(v, "value", value, false, ctx) && ok;
        if (ok) out = AnimationCurve::Constant(t0, t1, value);
        return ok;
    }
    return ctx.Error("unknown curve preset '" + p->text + "' (Linear, EaseInOut, Constant)");
}
} // namespace

// The preset form is tested first because it shares no members with the form that has keys. A bare
// list is treated as keys with Smooth tangents.
bool FieldTraits<AnimationCurve>::Read(const PValue& v, AnimationCurve& out, LoadContext& ctx) {
    if (v.IsObject() && v.Get("preset")) return ReadPreset(v, out, ctx);
    const PValue* list = &v;
    AnimationCurve::TangentMode mode = AnimationCurve::TangentMode::Smooth;
    if (v.IsObject()) {
        if (!CheckMembers(v, {"keys", "tangents"}, ctx)) return false;
        list = v.Get("keys");
        if (!list) return ctx.Error("a curve object needs 'keys' or 'preset'");
        if (const PValue* t = v.Get("tangents")) {
            if (!t->IsString()) return ctx.Error("'tangents' must be a name, got " + t->Describe());
            if (t->text == "Smooth") mode = AnimationCurve::TangentMode::Smooth;
            else if (t->text == "Linear") mode = AnimationCurve::TangentMode::Linear;
            else if (t->text == "Flat") mode = AnimationCurve::TangentMode::Flat;
            else if (t->text == "Constant") mode = AnimationCurve::TangentMode::Constant;
            else return ctx.Error("unknown tangent mode '" + t->text + "' (Smooth, Linear, Flat, Constant)");
        }
    } else if (!v.IsArray()) {
        return ctx.Error("expected a curve (a list of keys or an object), got " + v.Describe());
    }
    std::vector<Keyframe> keys;
    std::vector<bool> explicitTangent;
    if (!ReadKeyList(*list, keys, explicitTangent, ctx)) return false;
    // Tangents are computed on the sorted keys; explicit ones are put back afterwards.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices rather than keys, so that the explicit flags can follow their keys: times 1, 0
    // give the order 1, 0, and both lists are rebuilt from it.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
    std::vector<Keyframe> sorted;
    std::vector<bool> sortedExplicit;
    for (size_t i : order) {
        sorted.push_back(keys[i]);
        sortedExplicit.push_back(explicitTangent[i]);
    }
    // The constructor sorts again, but a stable sort leaves ordered keys in place, so
    // sortedExplicit still matches by index.
    AnimationCurve curve(sorted);
    curve.SetTangents(mode);
    std::vector<Keyframe> finalKeys = curve.keys();
    // Restoring a key's own tangents does not upset its neighbours, whose computed slopes come
    // from times and values alone.
    for (size_t i = 0; i < finalKeys.size(); ++i)
        if (sortedExplicit[i]) finalKeys[i] = sorted[i];
    // SetKeys sorts but does not recompute tangents, so the restored ones survive.
    out.SetKeys(std::move(finalKeys));
    return true;
}
