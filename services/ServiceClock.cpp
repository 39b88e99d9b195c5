/*
 * Holds posted tasks and polls in one shared instance, which the scene calls through OnInput once
 * Install has added it. Due tasks run first, in posting order, then the polls.
 */
#include "services/ServiceClock.h"

#include "engine/scene/Time.h"

ServiceClock& ServiceClock::Get() {
    static ServiceClock c;
    return c;
}

void ServiceClock::Install() { Scene::Current().AddSystem(&Get()); }

void ServiceClock::Post(float realSeconds, Task task) {
    // Calling an empty std::function would throw later, inside OnInput.
    if (!task) return;
    // A zero or negative wait still lasts until the next frame: posted on frame 10, it runs on
    // frame 11 at the earliest.
    double due = Time::RealtimeSinceStartupDouble() + (realSeconds > 0 ? realSeconds : 0);
    Get().pending_.push_back({due, Time::frameCount() + 1, std::move(task)});
}

void ServiceClock::Every(Task check) {
    if (check) Get().polls_.push_back(std::move(check));
}

void ServiceClock::Reset() {
    Get().pending_.clear();
    Get().polls_.clear();
}

size_t ServiceClock::PendingCount() { return Get().pending_.size(); }

void ServiceClock::OnInput() {
    double now = Time::RealtimeSinceStartupDouble();
    long long frame = Time::frameCount();
    // Tasks may post tasks and reset the clock: take the due ones out first.
    std::vector<Task> due;
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].frame <= frame && pending_[i].due <= now + 1e-9) {
            due.push_back(std::move(pending_[i].task));
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& t : due) t();
    // Iterating a copy lets a poll call Every or Reset without invalidating the loop.
    auto polls = polls_;
    for (auto& p : polls) p();
}
