#pragma once
// Delayed, conditional and keyed repeating calls. There is no instance: every call names a
// host behaviour and the waiting routine runs on it, so it lives and dies with the host's
// object. The host of the most recent call is remembered (`monoBehaviour`); a repeating
// task restarts itself on that host, which need not be the one it was started on.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class DelayTimer {
public:
    using Task = std::function<void()>;

    // Runs `task` once after `delay` seconds (real time when IsUnscaleTime, else game time).
    static void Schedule(Behaviour* host, float delay, Task task, bool IsUnscaleTime);
    // Runs `task` once, as soon as `condition` returns true (checked once per frame).
    static void Schedile_Untils(Behaviour* host, std::function<bool()> condition, Task task);
    // A keyed task: every `delay` seconds while it is not stopped (isLool), or once.
    static void StartSchedule(Behaviour* host, float delay, Task task, const std::string& key, bool isLool);
    static void StopSchedule(Behaviour* host, const std::string& key);

    static Ref<Behaviour> monoBehaviour;
    static std::map<std::string, Coroutine> CanStopTaskDic;
    static std::vector<std::string> StopKeys;

    // Forget everything (between tests).
    static void Reset();

private:
    static Routine RepeatRoutine(float delay, Task task, std::string key);
    static Routine OnceKeyedRoutine(float delay, Task task);
};
