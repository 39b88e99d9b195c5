#pragma once
// The stand-ins' own clock. Real SDKs answer from their own threads and the answer is
// handed to the game on a later frame; here every answer is a task posted on this clock,
// which runs it at the start of a frame (before the behaviours' Update), never inside the
// call that posted it. Waits are in real time: ads and kits do not stop when the game is
// paused.
#include "engine/scene/Scene.h"

#include <functional>
#include <vector>

class ServiceClock : public SceneSystem {
public:
    using Task = std::function<void()>;

    static ServiceClock& Get();
    // Joins the scene's frame (once; Services::Configure does it).
    static void Install();
    // Runs `task` on the first frame after this one on which `realSeconds` have passed.
    static void Post(float realSeconds, Task task);
    // Runs `check` at the start of every frame (polled states: kit start-up, splash, slots
    // waiting for an ad).
    static void Every(Task check);
    // Drops every pending task and poll (a new configuration, a new test).
    static void Reset();
    static size_t PendingCount();

    void OnInput() override;
    int Order() const override { return 100; }

private:
    struct Pending {
        double due;
        long long frame;
        Task task;
    };
    std::vector<Pending> pending_;
    std::vector<Task> polls_;
};
