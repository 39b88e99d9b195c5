#pragma once
// A value over time given by keys: cubic Hermite between neighbouring keys (each key has
// its own incoming and outgoing slope, in value per second), the first and last value held
// outside the keys. An infinite tangent makes the segment a step (the value of its left
// key until the next key), like the constant keys of clip editors.
//
// In prefab and clip files a curve is written as
//   [[t, v], [t, v], ...]                         smooth tangents computed from the neighbours
//   [[t, v, in, out], ...]                        explicit tangents
//   [{"time", "value", "inTangent", "outTangent"}] tangents optional (computed when absent)
//   {"keys": [...], "tangents": "Smooth" | "Linear" | "Flat" | "Constant"}
//   {"preset": "Linear" | "EaseInOut", "timeStart", "valueStart", "timeEnd", "valueEnd"}
//   {"preset": "Constant", "timeStart", "timeEnd", "value"}
// Keys are sorted by time when read.
#include "engine/resources/TypeRegistry.h"

#include <vector>

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    enum class TangentMode { Smooth, Linear, Flat, Constant };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Keeps the keys sorted by time; returns the index of the new key.
    int AddKey(Keyframe k);
    int AddKey(float time, float value);
    void SetKeys(std::vector<Keyframe> keys);
    // Recomputes the tangents of every key (or of key `index` only) from the neighbours.
    void SetTangents(TangentMode mode);
    void SmoothTangents(int index);

    // Time of the first and last key (0 without keys).
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    bool operator==(const AnimationCurve&) const = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

template <> struct FieldTraits<AnimationCurve> {
    static const char* Kind() { return "curve"; }
    static bool Read(const PValue& v, AnimationCurve& out, LoadContext& ctx);
    static void Copy(const AnimationCurve& s, AnimationCurve& d, CloneContext&) { d = s; }
};
