/*
 * Runs the game frame and decides when objects and behaviours come to life and go. Changes of
 * activity pass through UpdateActiveState and RefreshBehaviour, which issue Awake, OnEnable and
 * OnDisable and queue Start; RunFrame then drives the started behaviours, the routines and the
 * systems. Callbacks may create or destroy objects midway, so loops that call them walk copies or
 * indexes and check liveness again. Destroyed objects are unregistered at once but kept in
 * graveyard_, so that stale pointers in the lists can still be asked for their id until Compact
 * drops them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <exception>

bool Scene::quitting = false;

namespace {
// No exception crosses the frame loop: a failing callback is logged with its object's name
// and the frame goes on.
template <typename F>
void Guarded(const Behaviour* who, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(fmt::format("{} of '{}' threw: {}", hook, who->gameObject()->name, e.what()));
    } catch (...) {
        Log::Exception(fmt::format("{} of '{}' threw an unknown exception", hook, who->gameObject()->name));
    }
}

bool IsDead(const Behaviour* b) { return !Object::IsAlive(b->GetInstanceID(), b); }
} // namespace

Scene& Scene::Current() {
    static Scene scene;
    return scene;
}

GameObject* Scene::NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name = std::move(name);
    go->AttachTransform(std::move(transform));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    }
    // The slot is taken before the push. It is the object's place in both objects_ and owned_,
    // which must grow and shrink together.
    index_[go] = objects_.size();
    objects_.push_back(go);
    owned_.push_back(std::move(owned));
    if (batchDepth_ > 0) {
        go->inBatch_ = true;
        batchObjects_.push_back(go);
    } else {
        UpdateActiveState(go);
    }
    return go;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : objects_)
        if (go && !go->transform()->parent()) out.push_back(go);
    return out;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "Canvas/UIPlay/Skip" splits into the root name "Canvas" and the rest "UIPlay/Skip", which is
    // looked up below that root. Roots may share a name: if the first has no such child, the next
    // is tried. With nothing after the slash, the root itself is the result.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (GameObject* go : objects_) {
        if (!go || go->transform()->parent() || go->name != rootName) continue;
        if (rest.empty()) return go;
        if (Transform* t = go->transform()->Find(rest)) return t->gameObject();
    }
    return nullptr;
}

void Scene::AddSystem(SceneSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) != systems_.end()) return;
    systems_.push_back(s);
    // Stable, so systems of equal Order() run in the order they were added. The list is sorted
    // only on adding, so an Order() that changes later has no effect until the next AddSystem.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
}

void Scene::RemoveSystem(SceneSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

long long Scene::frameCount() const { return Time::frameCount(); }

// ---- activation and lifecycle ----------------------------------------------------------

void Scene::UpdateActiveState(GameObject* go) {
    if (!go || !Object::IsAlive(go->GetInstanceID(), go)) return;
    if (go->inBatch_) return;
    Transform* parent = go->transform_->parent_;
    // An object counts as active only if its own flag is set and its parent is active. If the
    // result is unchanged, the return below leaves the whole subtree alone, so a repeated call
    // does nothing.
    bool now = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (now == go->activeInHierarchy_) return;
    // Set before any callback: a behaviour added from an Awake below is not in the copied list,
    // but finds the object active and gets its own Awake in BehaviourAdded.
    go->activeInHierarchy_ = now;
    int id = go->GetInstanceID();
    if (now) go->everActive_ = true;
    // Components may add or remove components and children from their callbacks: walk copies
    // and re-check that everything is still there.
    std::vector<Behaviour*> behaviours;
    for (auto& c : go->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    for (Behaviour* b : behaviours) {
        // A callback may have destroyed the object or switched it back. In the second case the
        // nested call has already dealt with the newer state, so this older walk must stop.
        if (!Object::IsAlive(id, go) || go->activeInHierarchy_ != now) return;
        if (IsDead(b)) continue;
        // Each behaviour gets Awake and OnEnable before the next one's Awake, so an Awake cannot
        // count on later siblings being awake. The flag keeps a reactivation from calling Awake
        // again.
        if (now && !b->awoken_) {
            b->awoken_ = true;
            Guarded(b, "Awake", [&] { b->Awake(); });
        }
        if (IsDead(b)) continue;
        RefreshBehaviour(b);
        // Stopping routines belongs to the object going inactive. RefreshBehaviour, which also
        // turns off a behaviour whose enabled_ is cleared, leaves them alone.
        if (!now) StopRoutinesOf(b);
    }
    if (!Object::IsAlive(id, go)) return;
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* k : kids) {
        if (!Object::IsAlive(k->GetInstanceID(), k)) continue;
        UpdateActiveState(k->gameObject());
    }
}

void Scene::OnObjectActivated(GameObject* go) { UpdateActiveState(go); }

void Scene::BehaviourAdded(Behaviour* b, uint8_t hooks) {
    b->hooks_ = hooks;
    if (hooks & Behaviour::HookFixed) fixedList_.push_back(b);
    if (hooks & Behaviour::HookUpdate) updateList_.push_back(b);
    if (hooks & Behaviour::HookLate) lateList_.push_back(b);
    GameObject* go = b->gameObject();
    // Added to a live object: lifecycle starts now. In a batch it starts at the commit.
    if (go->activeInHierarchy_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
        if (!IsDead(b)) RefreshBehaviour(b);
    }
}

void Scene::RefreshBehaviour(Behaviour* b) {
    if (IsDead(b)) return;
    GameObject* go = b->gameObject();
    // OnEnable and OnDisable are called only when this result changes. The awoken_ term keeps
    // OnEnable from coming before Awake on an object that has not been active yet.
    bool should = go->activeInHierarchy_ && b->enabled_ && b->awoken_;
    if (should == b->activeAndEnabled_) return;
    b->activeAndEnabled_ = should;
    if (should) {
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startList_.push_back(b);
        }
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
    } else {
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
}

void Scene::RunPendingStarts() {
    // Starts may create more behaviours; those get their Start in this pass as well.
    for (size_t i = 0; i < startList_.size(); ++i) {
        Behaviour* b = startList_[i];
        if (!b || IsDead(b)) continue;
        // Cleared even when Start is then skipped because the behaviour is off, so that
        // RefreshBehaviour can queue it again when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->activeAndEnabled_) continue;
        b->started_ = true;
        Guarded(b, "Start", [&] { b->Start(); });
    }
    startList_.clear();
}

void Scene::BeginBatch() {
    // The mark is where this batch begins in batchObjects_. If an outer batch made 3 objects and
    // an inner one 2 more, abandoning the inner one cuts the list at mark 3 and leaves the outer's
    // objects in place.
    batchMarks_.push_back(batchObjects_.size());
    ++batchDepth_;
}

void Scene::CommitBatch() {
    if (batchDepth_ == 0) return;
    batchMarks_.pop_back();
    if (--batchDepth_ > 0) return; // the outermost batch runs the lifecycle
    std::vector<GameObject*> made;
    // Emptied before any callback, so that a batch opened from an Awake below starts with a list
    // of its own.
    made.swap(batchObjects_);
    // All flags are cleared before the first Awake, because UpdateActiveState descends from a
    // parent into its children and would turn back at one still marked. When the loop below
    // reaches such a child itself, its state no longer changes and nothing runs twice.
    for (GameObject* go : made) go->inBatch_ = false;
    // Lifecycle of the new objects, parents before children, in creation order. Behaviours
    // added during the batch only registered themselves; Awake and OnEnable come now.
    for (GameObject* go : made) {
        if (!Object::IsAlive(go->GetInstanceID(), go)) continue;
        UpdateActiveState(go);
    }
}

void Scene::AbandonBatch() {
    if (batchDepth_ == 0) return;
    size_t mark = batchMarks_.back();
    batchMarks_.pop_back();
    --batchDepth_;
    std::vector<GameObject*> made(batchObjects_.begin() + static_cast<long>(mark), batchObjects_.end());
    batchObjects_.resize(mark);
    // Nothing of these objects ever ran: take them out without any callback.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        GameObject* go = *it;
        if (Transform* p = go->transform_->parent_) {
            // A parent made in the same batch goes away too, so its child list does not matter. A
            // parent that stays must lose the child, or it would keep a pointer to freed memory.
            if (!p->gameObject()->inBatch_ || std::find(made.begin(), made.end(), p->gameObject()) == made.end())
                p->RemoveChild(go->transform_);
        }
        for (auto& c : go->components_) c->Unregister();
        go->Unregister();
        go->inBatch_ = false;
        auto idx = index_.find(go);
        if (idx != index_.end()) {
            objects_[idx->second] = nullptr;
            graveyard_.push_back(std::move(owned_[idx->second]));
            index_.erase(idx);
        }
    }
    // BehaviourAdded may have put behaviours of these objects in the update lists during the
    // batch; Compact has to prune them before the graveyard is emptied.
    needsCompact_ = true;
}

// ---- destruction -----------------------------------------------------------------------

void Scene::ScheduleDestroy(Object* obj, float delay) {
    // The id is stored with the pointer because the object may be destroyed by another route
    // first; FlushDestroyed then skips the entry. The deadline is in game time, and a negative
    // delay counts as 0.
    pendingDestroy_.push_back({obj, obj->GetInstanceID(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Scene::DestroyNow(Object* obj) {
    if (!obj || !Object::IsAlive(obj->GetInstanceID(), obj)) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Errorf("Destroying the transform of '{}' is not allowed; destroy the object instead", c->gameObject()->name);
            return;
        }
        DestroyComponent(c);
    }
}

void Scene::DestroyComponent(Component* c) {
    GameObject* go = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        if (b->activeAndEnabled_) {
            // Cleared before the call, so that destroying the component again from inside
            // OnDisable does not call OnDisable a second time.
            b->activeAndEnabled_ = false;
            Guarded(b, "OnDisable", [&] { b->OnDisable(); });
        }
        StopRoutinesOf(b);
        if (b->awoken_ && !IsDead(b)) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    // A nested destroy from a callback may have finished the job already. Going on would put the
    // component in the graveyard twice and free it twice.
    if (!Object::IsAlive(c->GetInstanceID(), c)) return;
    c->Unregister();
    go->RemoveComponent(c);
    // The graveyard takes ownership of the raw pointer, so RemoveComponent must let go of the
    // component without deleting it.
    graveyard_.emplace_back(c);
    needsCompact_ = true;
}

void Scene::DestroyGameObjectTree(GameObject* root) {
    // Whole subtree, parents first.
    std::vector<GameObject*> tree;
    // Children are pushed in reverse so that they are popped in order: a root A with children B
    // and C, where B has a child D, gives A, B, D, C.
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* go : tree) go->pendingDestroy_ = true;
    // OnDisable for everything that was running, then OnDestroy for everything that woke.
    for (GameObject* go : tree) {
        std::vector<Behaviour*> bs;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back(b);
        for (Behaviour* b : bs) {
            if (IsDead(b)) continue;
            if (b->activeAndEnabled_) {
                b->activeAndEnabled_ = false;
                Guarded(b, "OnDisable", [&] { b->OnDisable(); });
            }
            StopRoutinesOf(b);
        }
    }
    for (GameObject* go : tree) {
        std::vector<Behaviour*> bs;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back(b);
        for (Behaviour* b : bs)
            if (!IsDead(b) && b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    if (!Object::IsAlive(root->GetInstanceID(), root)) return;
    if (Transform* p = root->transform_->parent_) p->RemoveChild(root->transform_);
    root->transform_->parent_ = nullptr;
    for (GameObject* go : tree) {
        if (!Object::IsAlive(go->GetInstanceID(), go)) continue;
        for (auto& c : go->components_) c->Unregister();
        go->activeInHierarchy_ = false;
        go->Unregister();
        auto idx = index_.find(go);
        if (idx != index_.end()) {
            // A hole is left instead of erasing, so the positions index_ holds for the other
            // objects stay right until Compact.
            objects_[idx->second] = nullptr;
            graveyard_.push_back(std::move(owned_[idx->second]));
            index_.erase(idx);
        }
    }
    needsCompact_ = true;
}

void Scene::FlushDestroyed() {
    // Destroy callbacks may destroy more; keep going until nothing due is left.
    for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
        double now = Time::timeAsDouble();
        std::vector<Pending> due, later;
        for (auto& p : pendingDestroy_) (p.at <= now + 1e-9 ? due : later).push_back(p);
        // Put back before the callbacks run, so that whatever they schedule is added behind the
        // entries not yet due.
        pendingDestroy_.swap(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (Object::IsAlive(p.id, p.obj)) DestroyNow(p.obj);
    }
    // Must come before the graveyard is emptied: pruning asks each listed behaviour for its id,
    // which needs the memory to be still there.
    Compact();
    graveyard_.clear();
}

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    auto prune = [](std::vector<Behaviour*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](Behaviour* b) { return !b || IsDead(b); }), list.end());
    };
    prune(fixedList_);
    prune(updateList_);
    prune(lateList_);
    prune(startList_);
    // Object storage: drop the holes so lookups stay fast.
    size_t w = 0;
    // Both vectors are closed up in step and keep their order: [A, null, B, null, C] becomes [A,
    // B, C], with B now at 1 and C at 2 in index_. While w equals r, the unique_ptr is moved onto
    // itself, which keeps its pointer.
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        objects_[w] = objects_[r];
        owned_[w] = std::move(owned_[r]);
        index_[objects_[w]] = w;
        ++w;
    }
    objects_.resize(w);
    owned_.resize(w);
}

// ---- routines --------------------------------------------------------------------------

int Scene::StartRoutine(Behaviour* host, Routine r) {
    if (!r.valid()) return 0;
    // Only the object has to be active; a disabled behaviour may still start a routine. On refusal
    // the destructor of r frees the frame, of which nothing has run yet because of
    // initial_suspend.
    if (!host || IsDead(host) || !host->gameObject()->activeInHierarchy_) {
        Log::Warningf("Coroutine couldn't be started because the game object '{}' is inactive",
                      host ? host->gameObject()->name : std::string("(none)"));
        return 0;
    }
    auto rec = std::make_unique<RoutineRecord>();
    // Counts up from 1, so 0 stays free for "none". Clear does not reset it, so an old Coroutine
    // value does not match a later routine.
    rec->id = nextRoutineId_++;
    rec->host = host;
    rec->hostId = host->GetInstanceID();
    rec->root = rec->leaf = r.Release();
    rec->root.promise().record = rec.get();
    RoutineRecord* raw = rec.get();
    routines_.push_back(std::move(rec));
    routineById_[raw->id] = raw;
    int id = raw->id;
    // Runs to the first wait before returning, so the id handed back may belong to a routine that
    // has already ended.
    AdvanceRoutine(*raw);
    return id;
}

void Scene::AdvanceRoutine(RoutineRecord& r) {
    // While this is set, a stop from inside the routine only marks the record; the frames are
    // destroyed below, once control has come back. Destroying a coroutine that is executing is
    // undefined behaviour.
    r.running = true;
    for (;;) {
        Routine::Handle leaf = r.leaf;
        leaf.resume();
        if (r.stopped) break;
        if (!leaf.done()) break; // suspended on a wait (or inside a nested routine)
        Routine::Handle parent = leaf.promise().parent;
        if (!parent) {
            r.stopped = true;
            break;
        }
        // A nested routine ended: carry on in the one that awaited it, this frame.
        parent.promise().child = nullptr;
        leaf.destroy();
        r.leaf = parent;
    }
    r.running = false;
    if (r.stopped) FinishRoutine(r);
}

void Scene::DestroyRoutineFrames(RoutineRecord& r) {
    Routine::Handle h = r.leaf;
    while (h) {
        // Read before the destroy, because the promise lies inside the frame. Going from leaf to
        // root frees a nested frame before the one whose locals it may refer to.
        Routine::Handle p = h.promise().parent;
        h.destroy();
        h = p;
    }
    r.leaf = r.root = nullptr;
}

void Scene::FinishRoutine(RoutineRecord& r) {
    r.stopped = true;
    // Until then the record also stays in routineById_, so IsRoutineRunning still answers true for
    // a routine that has just stopped itself.
    if (r.running) return; // freed when it suspends
    DestroyRoutineFrames(r);
    routineById_.erase(r.id);
}

void Scene::StopRoutine(int id) {
    auto it = routineById_.find(id);
    if (it == routineById_.end()) return;
    FinishRoutine(*it->second);
}

void Scene::StopRoutineOf(const Behaviour* host, int id) {
    auto it = routineById_.find(id);
    if (it == routineById_.end() || it->second->host != host) return;
    FinishRoutine(*it->second);
}

bool Scene::IsRoutineRunning(int id) const { return routineById_.count(id) != 0; }

void Scene::StopRoutinesOf(const Behaviour* host) {
    if (routineById_.empty()) return;
    for (auto& r : routines_)
        if (!r->stopped && r->host == host && r->hostId == host->GetInstanceID()) FinishRoutine(*r);
}

size_t Scene::RoutineCount() const { return routineById_.size(); }

bool Scene::RoutineReady(const RoutineRecord& r) const {
    const auto& p = r.leaf.promise();
    // No wait ends in the frame it began. Even a WaitForSeconds(0) begun in Update, just before
    // ResumeRoutines, lasts until the next frame.
    if (Time::frameCount() <= p.suspendedFrame) return false;
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // A wait of 0.5 s begun at 10.0 has until = 10.5: not over on a frame at 10.49, over on one at
    // 10.51. The small tolerance keeps rounding from costing an extra frame.
    case WaitKind::GameSeconds: return Time::timeAsDouble() + 1e-9 >= p.until;
    case WaitKind::RealSeconds: return Time::RealtimeSinceStartupDouble() + 1e-9 >= p.until;
    // An empty condition counts as fulfilled, here and for While, so that it cannot block the
    // routine for good.
    case WaitKind::Until: return !p.predicate || p.predicate();
    case WaitKind::While: return !p.predicate || !p.predicate();
    }
    return true;
}

void Scene::ResumeRoutines() {
    // Routines started during the loop land behind n; they have already run to their first wait.
    // Records are held by pointer, so r stays valid when the vector grows.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines_[i];
        if (r.stopped) continue;
        if (!Object::IsAlive(r.hostId, r.host) || !r.host->gameObject()->activeInHierarchy_) {
            FinishRoutine(r);
            continue;
        }
        bool ready = false;
        try {
            ready = RoutineReady(r);
        } catch (const std::exception& e) {
            Log::Exception(fmt::format("Wait condition of a routine on '{}' threw: {}", r.host->gameObject()->name, e.what()));
            FinishRoutine(r);
            continue;
        }
        if (ready) AdvanceRoutine(r);
    }
    // Stopped records are swept here, after the loop, because FinishRoutine may be called while
    // routines_ is being walked and erasing there would upset the walk.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineRecord>& r) { return r->stopped && !r->running; }),
                    routines_.end());
}

// ---- the frame -------------------------------------------------------------------------

template <typename F>
void Scene::ForEachBehaviour(std::vector<Behaviour*>& list, F&& f) {
    // Behaviours added during the pass wait for the next one. Indexing is needed because a
    // push_back may move the list's storage.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->activeAndEnabled_ || !b->started_ || b->IsPendingDestroy()) continue;
        if (IsDead(b)) continue;
        f(b);
    }
}

void Scene::RunFrame(double unscaledDt) {
    Time::BeginFrame(unscaledDt);
    // Each phase walks a copy, so a system may add or remove systems from its callback. One
    // removed midway is still called in that phase and must live until it ends.
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnInput();

    double& accumulator = fixedAccumulator_;
    accumulator += Time::deltaTime_;
    int steps = 0;
    // With a step of 0.02 and 0.05 s accumulated, two steps run and 0.01 stays for the next frame.
    // The tolerance lets a step run when rounding leaves the sum a hair short.
    while (accumulator + 1e-7 >= Time::fixedDeltaTime && steps < 16) {
        accumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::BeginFixedStep();
        RunPendingStarts();
        ForEachBehaviour(fixedList_, [](Behaviour* b) { Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); }); });
        for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnFixedStep(Time::fixedDeltaTime);
        Time::EndFixedStep();
    }
    // The backlog is dropped at the cap, so one long frame does not burden the next ones: 0.5 s at
    // 0.02 would need 25 steps, but 16 run and the remaining 0.18 s is forgotten.
    if (steps == 16) accumulator = 0;

    RunPendingStarts();
    ForEachBehaviour(updateList_, [](Behaviour* b) { Guarded(b, "Update", [&] { b->Update(); }); });
    ResumeRoutines();
    ForEachBehaviour(lateList_, [](Behaviour* b) { Guarded(b, "LateUpdate", [&] { b->LateUpdate(); }); });
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnRender();
    FlushDestroyed();
    for (SceneSystem* s : std::vector<SceneSystem*>(systems_)) s->OnFrameEnd();
}

void Scene::Shutdown() {
    quitting = true;
    // Collected first, because OnApplicationQuit may create or destroy objects while the calls are
    // made.
    std::vector<Behaviour*> all;
    for (GameObject* go : objects_) {
        if (!go) continue;
        for (auto& c : go->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) all.push_back(b);
    }
    for (Behaviour* b : all)
        if (!IsDead(b) && b->awoken_) Guarded(b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
    Clear();
}

void Scene::Clear() {
    // OnDisable and OnDestroy may create new root objects, so the roots are gathered again, up to
    // eight times.
    for (int pass = 0; pass < 8; ++pass) {
        auto roots = RootObjects();
        if (roots.empty()) break;
        for (GameObject* go : roots) DestroyNow(go);
    }
    pendingDestroy_.clear();
    for (auto& r : routines_) {
        if (!r->stopped) {
            r->stopped = true;
            DestroyRoutineFrames(*r);
        }
    }
    routines_.clear();
    routineById_.clear();
    // Forces the pruning, so that no list keeps a pointer to an object freed on the next lines.
    needsCompact_ = true;
    Compact();
    graveyard_.clear();
    startList_.clear();
    fixedAccumulator_ = 0;
}
