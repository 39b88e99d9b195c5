#pragma once
// Configured moves of an object, started together by Begin() (a switch of type Move, a
// screen sliding in). In a prefab file:
//
//   { "type": "Transition", "playOnEnable": false, "ignoreTimeScale": false,
//     "moves": [ { "offset": [0, -300, 0], "time": 0.4, "delay": 0, "ease": "OutBack",
//                  "space": "Local", "from": false, "target": "#Door" } ],
//     "onComplete": [ {"target": "#", "method": "Opened"} ] }
//
// A move has either "offset" (added to where the object is when the move starts) or
// "position" (where it ends), in "Local" (default) or "World" space, a "time" in seconds
// (default 0.5), a "delay" from Begin() (default 0), an "ease" (EaseType name, default
// Linear), "from" (jump to the end and move back to where it was) and an optional "target"
// (another transform in the same prefab; the Transition's own object by default). Every
// move starts at Begin() plus its delay; onComplete runs once all of them have ended.
// Begin() while running stops the running moves where they are and starts again.
// Disabling or destroying the Transition stops its moves.
#include "engine/anim/Ease.h"
#include "engine/resources/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

struct TransitionMove {
    bool isOffset = true;      // "offset" when true, "position" when false
    Vector3 value{0, 0, 0};
    float time = 0.5f;
    float delay = 0;
    EaseType ease = EaseType::Linear;
    bool world = false;
    bool from = false;
    Ref<Transform> target;
};

template <> struct FieldTraits<TransitionMove> {
    static const char* Kind() { return "transition move"; }
    static bool Read(const PValue& v, TransitionMove& out, LoadContext& ctx);
    static void Copy(const TransitionMove& s, TransitionMove& d, CloneContext& cc);
};

class Transition : public Behaviour {
public:
    std::vector<TransitionMove> moves;
    bool playOnEnable = false;
    bool ignoreTimeScale = false;
    EventList onComplete;

    void Begin();
    void Stop();
    bool isPlaying() const { return !running_.empty(); }
    // Begins every Transition on the object; returns how many there were.
    static int BeginAll(GameObject* go);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Transition>& t);

private:
    void MoveEnded(int serial);
    std::vector<int> running_; // tween ids
    int serial_ = 0;           // bumped by Begin and Stop, so stale completions are ignored
};
