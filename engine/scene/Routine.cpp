/*
 * Holds the parts of a routine that touch the scene's record, the clock or the log. A wait is only
 * noted in the promise here; Scene reads it back each frame and decides when to resume the
 * routine.
 */
#include "engine/scene/Routine.h"

#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

#include <exception>

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("Routine threw: ") + e.what());
    } catch (...) {
        Log::Exception("Routine threw an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle awaiting) {
    Handle child = handle_;
    // From here the frame is destroyed by hand, either below or by the scene walking up from the
    // leaf. Were handle_ left set, ~Routine would destroy it a second time.
    handle_ = nullptr;
    RoutineRecord* rec = awaiting.promise().record;
    child.promise().parent = awaiting;
    child.promise().record = rec;
    awaiting.promise().child = child;
    if (rec) rec->leaf = child;
    child.resume();
    if (child.done()) {
        awaiting.promise().child = nullptr;
        if (rec) rec->leaf = awaiting;
        child.destroy();
        return false; // carry on in the awaiting routine
    }
    return true;
}

void routine_detail::SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> pred) {
    auto& p = h.promise();
    p.wait = kind;
    p.until = until;
    p.predicate = std::move(pred);
    p.suspendedFrame = Time::frameCount();
}

double routine_detail::GameTime() { return Time::timeAsDouble(); }
double routine_detail::RealTime() { return Time::RealtimeSinceStartupDouble(); }
