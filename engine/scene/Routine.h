#pragma once
// Timed behaviour as C++20 coroutines, resumed by the scene once per frame after Update.
//
//   Routine Stage::Opening() {
//       co_await WaitForSeconds(0.01f);        // game time: stops while the time scale is 0
//       co_await WaitForSecondsRealtime(0.5f); // real time
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await OtherRoutine();               // runs another routine to its end
//   }
//   StartCoroutine(Opening());
//
// A routine runs on a host behaviour: StartCoroutine runs it at once up to its first wait;
// it is resumed on the first frame after that on which the wait is over (a wait of t
// seconds ends on the first frame on which at least t seconds have passed). It ends when
// its host is deactivated or destroyed, or when it is stopped; its frame is freed only
// while it is suspended, never while it runs.
#include "engine/scene/Coroutine.h"
#include <functional>

struct RoutineRecord;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, While };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                    // end of a timed wait
        std::function<bool()> predicate;     // WaitUntil / WaitWhile
        long long suspendedFrame = -1;
        std::coroutine_handle<promise_type> child;   // nested routine being awaited
        std::coroutine_handle<promise_type> parent;
        RoutineRecord* record = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over (the scheduler owns it from then on).
    Handle Release() { Handle h = handle_; handle_ = nullptr; return h; }
    bool valid() const { return static_cast<bool>(handle_); }

    // co_await on a Routine runs it as a nested routine of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a started routine for StopCoroutine; 0 is "none".
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

namespace routine_detail {
void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred);
double GameTime();
double RealTime();
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { routine_detail::SetWait(h, WaitKind::NextFrame, 0, nullptr); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::SetWait(h, WaitKind::GameSeconds, routine_detail::GameTime() + seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        routine_detail::SetWait(h, WaitKind::RealSeconds, routine_detail::RealTime() + seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after the current one) on which the condition holds; it is
// evaluated once per frame, after Update.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { routine_detail::SetWait(h, WaitKind::Until, 0, std::move(condition)); }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { routine_detail::SetWait(h, WaitKind::While, 0, std::move(condition)); }
    void await_resume() const noexcept {}
};
