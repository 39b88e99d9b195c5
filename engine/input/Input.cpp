/*
 * Turns queued input events into a view that stays the same for a whole frame. Injected events and
 * due script steps land in one queue; Update applies them in order to the contacts, keys and
 * buttons. An event that would press or release the same source twice in a frame is held back,
 * together with what follows it from that source. The getters read the state Update left behind.
 * It all lives in one shared State without locks, so calls have to come from one thread or be
 * synchronised outside.
 */
#include "engine/input/Input.h"

#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>

namespace {
using Kind = InputEvent::Kind;
constexpr int kButtons = 3;
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

// A finger from its press through the frame of its release, in which it stays listed so that the
// view can report Ended or Canceled once.
struct Contact {
    Touch touch;
    bool began = false;
    bool ended = false;
    bool canceled = false;
};

struct ScriptPlayer {
    std::string name;
    std::vector<InputScriptEntry> entries;
    std::vector<long long> anchor;   // frame each entry started on, -1 before
    std::vector<size_t> next;        // next step to deliver
    long long loadFrame = 0;
    double loadTime = 0;
    bool active = false;
};

// Index 0 of the key arrays and of the button arrays is never set: key 0 stands for no key, and
// button 0 is answered from finger 0.
struct State {
    std::vector<InputEvent> queue;
    std::vector<Contact> contacts;
    std::vector<Touch> view;
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 hover{0, 0};
    Vector2 scroll{0, 0};
    ScriptPlayer script;
};

// Allocated once and never deleted, so it can still be used by destructors that run at program
// exit.
State& S() {
    static auto* s = new State();
    return *s;
}

size_t KeyIndex(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < kKeys ? i : 0;
}

// Skips a contact that ended this frame: a released finger takes no more moves, and its id may be
// pressed again.
Contact* FindLive(int id) {
    for (Contact& c : S().contacts)
        if (c.touch.fingerId == id && !c.ended) return &c;
    return nullptr;
}

const Contact* FindAny(int id) {
    for (const Contact& c : S().contacts)
        if (c.touch.fingerId == id) return &c;
    return nullptr;
}

void Post(const InputEvent& e) {
    InputSystem::EnsureRegistered();
    S().queue.push_back(e);
}

// What an event changes: one finger, one key or one button. At most one press or release
// per source and frame; the rest of that source's events wait for the next frame.
long long SourceOf(const InputEvent& e) {
    // The offsets keep the ids of fingers, keys and buttons apart: finger 1 is 1, the key with
    // value 1 is 1000001 and button 1 is 2000001. Hover and scroll get -1, which Update never
    // blocks.
    switch (e.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: return 1000000LL + static_cast<long long>(e.key);
    case Kind::ButtonDown:
    case Kind::ButtonUp: return 2000000LL + e.id;
    case Kind::Hover:
    case Kind::Scroll: return -1;
    default: return e.id;
    }
}

// Adds to the delta rather than setting it, so several moves in one frame sum up: from 10 to 14 to
// 20 gives a delta of 10.
void MoveTo(Contact& c, Vector2 p) {
    c.touch.deltaPosition += p - c.touch.position;
    c.touch.position = p;
}

// Applies one event; false when it has to wait for the next frame.
bool Apply(const InputEvent& e, std::set<long long>& changed) {
    State& s = S();
    long long src = SourceOf(e);
    switch (e.kind) {
    case Kind::TouchDown: {
        if (Contact* c = FindLive(e.id)) {
            MoveTo(*c, e.position); // already down: a move
            return true;
        }
        // A release of this finger was already applied in this frame, so the new press waits;
        // otherwise two contacts would share one id.
        if (changed.count(src)) return false;
        Contact c;
        c.touch.fingerId = e.id;
        c.touch.position = c.touch.rawPosition = e.position;
        c.began = true;
        s.contacts.push_back(c);
        changed.insert(src);
        return true;
    }
    case Kind::TouchMove:
        if (Contact* c = FindLive(e.id)) MoveTo(*c, e.position);
        return true;
    case Kind::TouchUp:
    case Kind::TouchCancel: {
        Contact* c = FindLive(e.id);
        if (!c) return true;
        if (changed.count(src)) return false;
        if (e.kind == Kind::TouchUp) MoveTo(*c, e.position);
        c->ended = true;
        c->canceled = e.kind == Kind::TouchCancel;
        changed.insert(src);
        return true;
    }
    case Kind::KeyDown:
    case Kind::KeyUp: {
        size_t k = KeyIndex(e.key);
        bool down = e.kind == Kind::KeyDown;
        // A repeated down for a key already held changes nothing and does not count as a press, so
        // keyDown stays false on auto-repeat.
        if (k == 0 || s.keyHeld[k] == down) return true;
        if (changed.count(src)) return false;
        s.keyHeld[k] = down;
        (down ? s.keyDown : s.keyUp)[k] = true;
        changed.insert(src);
        return true;
    }
    case Kind::ButtonDown:
    case Kind::ButtonUp: {
        // Button 0 is dropped here, because a left click has to arrive as a touch of finger 0.
        if (e.id < 1 || e.id >= kButtons) return true;
        auto b = static_cast<size_t>(e.id);
        bool down = e.kind == Kind::ButtonDown;
        if (s.buttonHeld[b] == down) return true;
        if (changed.count(src)) return false;
        s.buttonHeld[b] = down;
        (down ? s.buttonDown : s.buttonUp)[b] = true;
        changed.insert(src);
        return true;
    }
    case Kind::Hover: s.hover = e.position; return true;
    case Kind::Scroll: s.scroll += e.position; return true;
    }
    return true;
}

// Moves the script steps that are due into the queue. An entry is fixed to the frame on which it
// first falls due and its steps count from there, so a drag started by time still advances by
// frames.
void DeliverScript() {
    ScriptPlayer& p = S().script;
    if (!p.active) return;
    long long frame = Time::frameCount();
    double elapsed = Time::RealtimeSinceStartupDouble() - p.loadTime;
    bool pending = false;
    for (size_t i = 0; i < p.entries.size(); ++i) {
        const InputScriptEntry& e = p.entries[i];
        const size_t count = e.StepCount();
        if (p.next[i] >= count) continue;
        if (p.anchor[i] < 0) {
            // A frame entry starts one frame after loading at the earliest, so 0 and 1 mean the
            // same frame; the tolerance lets a time entry start despite rounding.
            bool due = e.byTime ? elapsed + 1e-9 >= e.at : frame - p.loadFrame >= std::max<long long>(1, static_cast<long long>(e.at));
            if (!due) {
                pending = true;
                continue;
            }
            p.anchor[i] = frame;
        }
        while (p.next[i] < count) {
            InputScriptEntry::Step step = e.StepAt(p.next[i]);
            if (p.anchor[i] + step.frameOffset > frame) break;
            InputEvent ev = step.event;
            // Design pixels become screen pixels only at delivery, so the screen size of that
            // moment decides. A cancel has no position to convert.
            if (ev.kind == Kind::TouchDown || ev.kind == Kind::TouchMove || ev.kind == Kind::TouchUp)
                ev.position = InputScript::DesignPointToScreen(step.design);
            S().queue.push_back(ev);
            ++p.next[i];
        }
        if (p.next[i] < count) pending = true;
    }
    p.active = pending;
}
} // namespace

// ---- the frame ----------------------------------------------------------------------------

void Input::Update() {
    State& s = S();
    DeliverScript();
    // Contacts that ended were shown in the previous view and go now, before events apply; a
    // waiting press of the same finger can then start a new contact.
    s.contacts.erase(std::remove_if(s.contacts.begin(), s.contacts.end(), [](const Contact& c) { return c.ended; }),
                     s.contacts.end());
    for (Contact& c : s.contacts) {
        c.began = false;
        c.touch.deltaPosition = Vector2(0, 0);
    }
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scroll = Vector2(0, 0);

    std::vector<InputEvent> later;
    std::set<long long> changed, blocked;
    for (const InputEvent& e : s.queue) {
        long long src = SourceOf(e);
        // Once one event of a source has to wait, the later ones of it wait too, or a move could
        // overtake its release. For a tap within one frame, the down applies, the up finds finger
        // 0 in changed and waits, and the next Update applies it.
        if (src >= 0 && blocked.count(src)) {
            later.push_back(e);
            continue;
        }
        if (!Apply(e, changed)) {
            blocked.insert(src);
            later.push_back(e);
        } else {
            // Recorded when applied, not when queued, so a held-back event carries the frame in
            // which the game saw it.
            InputRecorder::Applied(e);
        }
    }
    // Held-back events stay at the head of the queue, ahead of whatever is posted before the next
    // Update.
    s.queue.swap(later);

    s.view.clear();
    for (Contact& c : s.contacts) {
        Touch t = c.touch;
        // Began wins over Moved, so a finger that goes down and moves in one frame shows Began
        // with a delta that is not zero.
        if (c.began) t.phase = TouchPhase::Began;
        else if (c.ended) t.phase = c.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else t.phase = t.deltaPosition != Vector2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        t.deltaTime = Time::unscaledDeltaTime();
        s.view.push_back(t);
        // Keeps the place of finger 0, so mousePosition still answers it after the release.
        if (t.fingerId == 0) s.hover = t.position;
    }
}

void Input::Reset() {
    State& s = S();
    s = State();
}

// ---- reading --------------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(S().view.size()); }

// The reference is to the list that Update rebuilds in place; copy it to keep a frame's touches.
const std::vector<Touch>& Input::touches() { return S().view; }

Touch Input::GetTouch(int index) {
    const auto& v = S().view;
    if (index < 0 || index >= static_cast<int>(v.size())) {
        Log::Errorf("Input.GetTouch({}): there are {} touches", index, v.size());
        return Touch{};
    }
    return v[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    if (button == 0) {
        const Contact* c = FindAny(0);
        return c && !c->ended;
    }
    return button > 0 && button < kButtons && S().buttonHeld[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonDown(int button) {
    if (button == 0) {
        const Contact* c = FindAny(0);
        return c && c->began;
    }
    return button > 0 && button < kButtons && S().buttonDown[static_cast<size_t>(button)];
}

bool Input::GetMouseButtonUp(int button) {
    if (button == 0) {
        const Contact* c = FindAny(0);
        return c && c->ended;
    }
    return button > 0 && button < kButtons && S().buttonUp[static_cast<size_t>(button)];
}

Vector3 Input::mousePosition() {
    Vector2 p = S().hover;
    return Vector3(p.x, p.y, 0);
}

Vector2 Input::mouseScrollDelta() { return S().scroll; }

bool Input::GetKey(KeyCode key) { return KeyIndex(key) != 0 && S().keyHeld[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return KeyIndex(key) != 0 && S().keyDown[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return KeyIndex(key) != 0 && S().keyUp[KeyIndex(key)]; }

bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.keyHeld.begin(), s.keyHeld.end(), [](bool b) { return b; }) ||
           std::any_of(s.buttonHeld.begin(), s.buttonHeld.end(), [](bool b) { return b; }) || GetMouseButton(0);
}

bool Input::anyKeyDown() {
    const State& s = S();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.buttonDown.begin(), s.buttonDown.end(), [](bool b) { return b; }) || GetMouseButtonDown(0);
}

// ---- injection ------------------------------------------------------------------------------

void Input::InjectTouchDown(int fingerId, Vector2 p) { Post({Kind::TouchDown, fingerId, p, KeyCode::None}); }
void Input::InjectTouchMove(int fingerId, Vector2 p) { Post({Kind::TouchMove, fingerId, p, KeyCode::None}); }
void Input::InjectTouchUp(int fingerId, Vector2 p) { Post({Kind::TouchUp, fingerId, p, KeyCode::None}); }
void Input::InjectTouchCancel(int fingerId) { Post({Kind::TouchCancel, fingerId, {0, 0}, KeyCode::None}); }
void Input::InjectKey(KeyCode key, bool down) { Post({down ? Kind::KeyDown : Kind::KeyUp, 0, {0, 0}, key}); }
void Input::InjectMouseButton(int button, bool down) { Post({down ? Kind::ButtonDown : Kind::ButtonUp, button, {0, 0}, KeyCode::None}); }
void Input::InjectMousePosition(Vector2 p) { Post({Kind::Hover, 0, p, KeyCode::None}); }
void Input::InjectScroll(Vector2 d) { Post({Kind::Scroll, 0, d, KeyCode::None}); }

// Looks at presses still queued as well as at live contacts. With lowest = 1 and two fingers
// landing between two updates, the second call finds id 1 taken by the queued down and answers 2.
// A negative lowest counts as 0.
int Input::FreeFingerId(int lowest) {
    std::set<int> used;
    for (const Contact& c : S().contacts)
        if (!c.ended) used.insert(c.touch.fingerId);
    for (const InputEvent& e : S().queue)
        if (e.kind == Kind::TouchDown) used.insert(e.id);
    int id = std::max(0, lowest);
    while (used.count(id)) ++id;
    return id;
}

// ---- scripts --------------------------------------------------------------------------------

bool Input::LoadScriptText(const std::string& text, const std::string& name) {
    std::vector<InputScriptEntry> entries;
    std::vector<std::string> errors;
    // Parsed into a local list first, so a bad script leaves the one now playing untouched.
    if (!InputScript::Parse(text, name, entries, errors)) {
        for (const std::string& e : errors) Log::Error("Input script " + e);
        return false;
    }
    InputSystem::EnsureRegistered();
    ScriptPlayer& p = S().script;
    p = ScriptPlayer();
    p.name = name;
    p.entries = std::move(entries);
    p.anchor.assign(p.entries.size(), -1);
    p.next.assign(p.entries.size(), 0);
    p.loadFrame = Time::frameCount();
    p.loadTime = Time::RealtimeSinceStartupDouble();
    p.active = !p.entries.empty();
    return true;
}

bool Input::LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Errorf("Input script {}: cannot be read", path);
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return LoadScriptText(ss.str(), path);
}

bool Input::scriptFinished() { return !S().script.active; }
