#pragma once
// An animation clip: curves that drive properties of an object and of the objects under it,
// plus events that call methods by name. Loaded from assets/Anim/<Name>.json:
//
//   { "name": "UI_Loading_01",          (optional; the file name by default)
//     "length": 0.5,                    (optional; the last key or event time by default)
//     "wrapMode": "Once",               (Once, Loop, PingPong, ClampForever; Once by default)
//     "tracks": [ { "path": "Panel/Icon",   ("" or absent: the animated object itself)
//                   "property": "localPosition.y",
//                   "keys": [[0, -100], [0.5, 0]] } ],   (a curve, see AnimationCurve.h)
//     "events": [ { "time": 0.5, "method": "EndEvent", "arg": 1 } ] }
//
// Properties: localPosition.x/.y/.z, localEulerAngles.x/.y/.z (degrees), localScale.x/.y/.z,
// active (on above 0.5), color.r/.g/.b/.a (every IColorTarget component of the object),
// fill (every IFillTarget). An event calls the named method (bound with TypeBuilder::Method)
// on the components of the animated object; "arg" is an int (or a float or a string for
// methods that take those).
//
// Playheads are unwrapped seconds since the start of play: 2.5 on a 1 s looping clip is
// the middle of its third loop. LocalTime() maps them into the clip.
#include "engine/anim/AnimationCurve.h"
#include "engine/resources/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Values as in the clip editors the content comes from; Default means "the clip decides".
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class AnimProperty {
    PositionX, PositionY, PositionZ,
    EulerX, EulerY, EulerZ,
    ScaleX, ScaleY, ScaleZ,
    Active,
    ColorR, ColorG, ColorB, ColorA,
    Fill,
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;
    std::string method;
    MethodArg arg;
};

class AnimationClip {
public:
    std::string name;
    std::string path;                 // resource path ("Anim/UI_Loading_01"), for messages
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time

    bool isLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // Position inside the clip, in [0, length], of an unwrapped playhead.
    static double LocalTime(double time, double length, WrapMode mode);
    double LocalTime(double time, WrapMode mode) const { return LocalTime(time, length, mode); }

    // The events a playhead passes when it moves from `from` to `to` (either direction), in
    // the order it meets them. The window excludes `from` (it was passed the frame before);
    // with `atStart` it holds only the events at `from` itself, for the first sample after
    // a play starts. Under Loop every pass of the clip fires its events again (an event at
    // the end fires as the loop ends, one at 0 as the next begins); under Once and
    // ClampForever each event fires once.
    void CollectEvents(double from, double to, bool atStart, WrapMode mode, std::vector<const AnimationEvent*>& out) const;

    // Parses a clip file's root; errors name the file and the track or event.
    static std::shared_ptr<AnimationClip> FromValue(const PValue& root, const std::string& resourcePath,
                                                    std::vector<std::string>& errors);

    static bool ParseProperty(std::string_view text, AnimProperty& out);
    static const char* PropertyName(AnimProperty p);
    static bool ParseWrapMode(std::string_view text, WrapMode& out);

    // Registers the asset loader and the WrapMode enum (AnimModule does this once).
    static void RegisterLoader();
};
