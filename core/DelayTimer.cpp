/*
 * Runs callbacks after a delay or once a condition holds, as coroutines on a host behaviour. Plain
 * calls start a routine and keep no handle, while keyed ones store theirs in CanStopTaskDic so
 * that StopSchedule can find it. A repeating task is a chain: each routine waits once, runs the
 * task and starts its successor. StopKeys carries a stop request over to the next link of that
 * chain.
 */
#include "core/DelayTimer.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

Ref<Behaviour> DelayTimer::monoBehaviour;
std::map<std::string, Coroutine> DelayTimer::CanStopTaskDic;
std::vector<std::string> DelayTimer::StopKeys;

namespace {
// One routine per clock: clang 14 crashes splitting a routine that awaits either.
Routine WaitThenRun(float delay, DelayTimer::Task task) {
    co_await WaitForSeconds(delay);
    // Calling an empty std::function throws, so a missing task is skipped.
    if (task) task();
}

Routine WaitRealtimeThenRun(float delay, DelayTimer::Task task) {
    co_await WaitForSecondsRealtime(delay);
    if (task) task();
}

Routine WaitUntilThenRun(std::function<bool()> condition, DelayTimer::Task task) {
    co_await WaitUntil(std::move(condition));
    if (task) task();
}

bool Contains(const std::vector<std::string>& v, const std::string& k) { return std::find(v.begin(), v.end(), k) != v.end(); }
void Erase(std::vector<std::string>& v, const std::string& k) {
    auto it = std::find(v.begin(), v.end(), k);
    if (it != v.end()) v.erase(it);
}
} // namespace

void DelayTimer::Schedule(Behaviour* host, float delay, Task task, bool IsUnscaleTime) {
    // Stored before the null check, so a call with a null host also clears the remembered one.
    monoBehaviour = Ref<Behaviour>(host);
    if (!host) return;
    host->StartCoroutine(IsUnscaleTime ? WaitRealtimeThenRun(delay, std::move(task)) : WaitThenRun(delay, std::move(task)));
}

void DelayTimer::Schedile_Untils(Behaviour* host, std::function<bool()> condition, Task task) {
    monoBehaviour = Ref<Behaviour>(host);
    if (host) host->StartCoroutine(WaitUntilThenRun(std::move(condition), std::move(task)));
}

Routine DelayTimer::OnceKeyedRoutine(float delay, Task task) {
    co_await WaitForSeconds(delay);
    if (task) task();
}

// Task and key are taken by value because the routine outlives the call that created it.
Routine DelayTimer::RepeatRoutine(float delay, Task task, std::string key) {
    co_await WaitForSeconds(delay);
    Behaviour* host = monoBehaviour.get();
    if (!host) co_return;
    // A missing entry, as after Reset, ends the chain without running the task.
    if (!CanStopTaskDic.count(key)) co_return;
    // Uses up the stop request, so it ends one chain only.
    if (Contains(StopKeys, key)) {
        Erase(StopKeys, key);
        CanStopTaskDic.erase(key);
        co_return;
    }
    if (task) task();
    // The task may have destroyed or replaced the stored host.
    host = monoBehaviour.get();
    if (!host) co_return;
    Routine next = RepeatRoutine(delay, task, key);
    if (host->gameObject()->activeInHierarchy()) {
        // Replaces the finished routine's handle with its successor's, so a later StopSchedule
        // reaches the one now waiting.
        CanStopTaskDic[key] = host->StartCoroutine(std::move(next));
    } else {
        // Not started: the entry names a routine that will never run.
        CanStopTaskDic[key] = Coroutine{};
    }
}

void DelayTimer::StartSchedule(Behaviour* host, float delay, Task task, const std::string& key, bool isLool) {
    monoBehaviour = Ref<Behaviour>(host);
    Routine r = isLool ? RepeatRoutine(delay, std::move(task), key) : OnceKeyedRoutine(delay, std::move(task));
    // An earlier routine under the same key is forgotten, not stopped.
    CanStopTaskDic.erase(key);
    CanStopTaskDic[key] = Coroutine{};
    // Drops a stop request left under this key; otherwise a new repeating task would end at its
    // first tick without running.
    Erase(StopKeys, key);
    Coroutine c = host ? host->StartCoroutine(std::move(r)) : Coroutine{};
    CanStopTaskDic[key] = c;
}

void DelayTimer::StopSchedule(Behaviour* host, const std::string& key) {
    auto it = CanStopTaskDic.find(key);
    if (it == CanStopTaskDic.end()) return;
    monoBehaviour = Ref<Behaviour>(host);
    if (host) host->StopCoroutine(it->second);
    CanStopTaskDic.erase(it);
    // Covers a stop made from inside the task itself: if the routine then goes on and stores a
    // successor under the key, that successor finds the request and ends.
    StopKeys.push_back(key);
}

void DelayTimer::Reset() {
    monoBehaviour.reset();
    CanStopTaskDic.clear();
    StopKeys.clear();
}
