#pragma once
// The one scene of the game: owns every GameObject and runs the frame.
//
// The frame, in this order (RunFrame):
//   1. input systems (platform events become touches, keys, UI pointer events);
//   2. fixed steps (0..n of Time::fixedDeltaTime game seconds): pending Starts, every
//      FixedUpdate, then the physics systems step and dispatch the contacts of the step;
//   3. pending Starts, then every Update;
//   4. routines whose wait is over are resumed;
//   5. every LateUpdate;
//   6. render systems (cameras by depth, then the UI canvases);
//   7. objects destroyed during the frame are removed and freed.
// Behaviours are called in the order they were created.
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class Transform;
class Behaviour;
class Component;
class Object;

// A subsystem that takes part in the frame (input, physics, render, audio...).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void OnInput() {}
    // Called once per fixed step, after every FixedUpdate.
    virtual void OnFixedStep(float dt) { (void)dt; }
    virtual void OnRender() {}
    // After the frame's objects were removed.
    virtual void OnFrameEnd() {}
    // Lower runs first within each phase.
    virtual int Order() const { return 0; }
};

struct RoutineRecord {
    int id = 0;
    Behaviour* host = nullptr;
    int hostId = 0;
    Routine::Handle root;
    Routine::Handle leaf;
    bool running = false;
    bool stopped = false;
};

class Scene {
public:
    static Scene& Current();

    GameObject* NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    // Every live object in creation order (entries may be null after removals).
    const std::vector<GameObject*>& AllObjects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    // Object by path from the root ("Canvas/UIPlay/Skip"), inactive objects included.
    GameObject* FindByPath(std::string_view path) const;

    void AddSystem(SceneSystem* s);
    void RemoveSystem(SceneSystem* s);

    // One frame of `unscaledDt` real seconds (see the frame order above).
    void RunFrame(double unscaledDt);
    long long frameCount() const;

    // Quitting: OnApplicationQuit everywhere, then every object is destroyed.
    void Shutdown();
    // Removes every object at once (between tests); systems stay registered.
    void Clear();

    // Objects made while a batch is open are held back: no lifecycle calls until the
    // batch is committed (all Awake/OnEnable run then, depth first), and nothing at all
    // if it is abandoned (the objects are freed silently). Prefab loading uses this.
    void BeginBatch();
    void CommitBatch();
    void AbandonBatch();
    bool InBatch() const { return batchDepth_ > 0; }

    // Routines (Behaviour::StartCoroutine forwards here).
    int StartRoutine(Behaviour* host, Routine r);
    void StopRoutine(int id);
    // Stops routine `id` only if it runs on `host`.
    void StopRoutineOf(const Behaviour* host, int id);
    bool IsRoutineRunning(int id) const;
    void StopRoutinesOf(const Behaviour* host);
    size_t RoutineCount() const;

    // Lifecycle plumbing used by GameObject/Behaviour.
    void OnObjectActivated(GameObject* go);
    void UpdateActiveState(GameObject* go);
    void BehaviourAdded(Behaviour* b, uint8_t hooks);
    void RefreshBehaviour(Behaviour* b);
    void ScheduleDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);

    // Called when a behaviour's callbacks are about to run a routine host check etc.
    static bool quitting;

private:
    Scene() = default;
    void RunPendingStarts();
    void ResumeRoutines();
    bool RoutineReady(const RoutineRecord& r) const;
    void AdvanceRoutine(RoutineRecord& r);
    void FinishRoutine(RoutineRecord& r);
    void DestroyRoutineFrames(RoutineRecord& r);
    void FlushDestroyed();
    void DestroyGameObjectTree(GameObject* go);
    void DestroyComponent(Component* c);
    void Compact();
    template <typename F> void ForEachBehaviour(std::vector<Behaviour*>& list, F&& f);

    std::vector<GameObject*> objects_;
    std::vector<std::unique_ptr<GameObject>> owned_;      // parallel storage, same order
    std::unordered_map<const GameObject*, size_t> index_;
    std::vector<Behaviour*> fixedList_, updateList_, lateList_, startList_;
    std::vector<SceneSystem*> systems_;
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::unordered_map<int, RoutineRecord*> routineById_;
    int nextRoutineId_ = 1;
    struct Pending { Object* obj; int id; double at; };
    std::vector<Pending> pendingDestroy_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<GameObject*> batchObjects_;
    std::vector<size_t> batchMarks_;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
    double fixedAccumulator_ = 0;
};
