#include "engine/anim/Tween.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Frame times add up with rounding; a tween this close to its end has reached it.
constexpr double kEps = 1e-5;

enum class Kind { WorldPosition, LocalPosition, LocalX, LocalY, LocalScale, Value };

struct Record {
    int id = 0;
    Kind kind = Kind::Value;
    Ref<Transform> transform;   // the moved transform (transform kinds)
    Ref<Object> owner;          // Value tweens: dies with this when `owned`
    bool owned = false;
    Vector3 target{0};          // as given (scalars in x)
    Vector3 start{0}, end{0};   // fixed when the tween starts
    double duration = 0, delay = 0, elapsed = 0;
    EaseType ease = EaseType::Linear;
    bool unscaled = false, relative = false, reversed = false;
    bool fresh = true, started = false, dead = false;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
};

std::vector<std::unique_ptr<Record>>& Tweens() {
    static auto* list = new std::vector<std::unique_ptr<Record>>();
    return *list;
}
int g_nextId = 1;

Record* Find(int id) {
    if (id <= 0) return nullptr;
    for (auto& r : Tweens())
        if (r->id == id && !r->dead) return r.get();
    return nullptr;
}

bool TargetAlive(const Record& r) {
    if (r.kind == Kind::Value) return !r.owned || static_cast<bool>(r.owner);
    return static_cast<bool>(r.transform);
}

Vector3 Read(const Record& r) {
    Transform* t = r.transform.get();
    switch (r.kind) {
    case Kind::WorldPosition: return t->position();
    case Kind::LocalPosition: return t->localPosition();
    case Kind::LocalX: return Vector3(t->localPosition().x, 0, 0);
    case Kind::LocalY: return Vector3(t->localPosition().y, 0, 0);
    case Kind::LocalScale: return t->localScale();
    case Kind::Value: return r.start;
    }
    return Vector3(0);
}

void Write(Record& r, Vector3 v) {
    if (!TargetAlive(r)) return;
    Transform* t = r.transform.get();
    switch (r.kind) {
    case Kind::WorldPosition: t->SetPosition(v); break;
    case Kind::LocalPosition: t->SetLocalPosition(v); break;
    case Kind::LocalX: {
        Vector3 p = t->localPosition();
        p.x = v.x;
        t->SetLocalPosition(p);
        break;
    }
    case Kind::LocalY: {
        Vector3 p = t->localPosition();
        p.y = v.x;
        t->SetLocalPosition(p);
        break;
    }
    case Kind::LocalScale: t->SetLocalScale(v); break;
    case Kind::Value:
        if (r.onUpdate) r.onUpdate(v.x);
        break;
    }
}

void Start(Record& r) {
    r.started = true;
    Vector3 now = Read(r);
    Vector3 target = r.relative ? now + r.target : r.target;
    if (r.reversed) {
        r.start = target;
        r.end = now;
        Write(r, r.start);
    } else {
        r.start = now;
        r.end = target;
    }
}

TweenHandle Make(Kind kind, Transform* t, Vector3 target, float seconds, EaseType ease) {
    AnimationSystem::Instance();
    auto r = std::make_unique<Record>();
    r->id = g_nextId++;
    r->kind = kind;
    r->transform = Ref<Transform>(t);
    r->target = target;
    r->duration = std::max(0.0f, seconds);
    r->ease = ease;
    int id = r->id;
    if (!t) r->dead = true; // nothing to move: the handle is inactive from the start
    Tweens().push_back(std::move(r));
    return TweenHandle(id);
}

void Complete(Record& r, std::vector<std::function<void()>>& callbacks) {
    if (!r.started) Start(r);
    Write(r, r.end);
    r.dead = true;
    if (r.onComplete) callbacks.push_back(std::move(r.onComplete));
}

void RemoveDead() {
    auto& list = Tweens();
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::unique_ptr<Record>& r) { return r->dead; }), list.end());
}
} // namespace

// ---- handle ---------------------------------------------------------------------------

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Record* r = Find(id_)) r->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Record* r = Find(id_); r && !r->started) r->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(EaseType ease) {
    if (Record* r = Find(id_)) r->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool on) {
    if (Record* r = Find(id_)) r->unscaled = on;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool on) {
    if (Record* r = Find(id_); r && !r->started) r->relative = on;
    return *this;
}

TweenHandle& TweenHandle::From() {
    if (Record* r = Find(id_); r && !r->started) r->reversed = true;
    return *this;
}

bool TweenHandle::IsActive() const {
    Record* r = Find(id_);
    return r && TargetAlive(*r);
}

void TweenHandle::Kill(bool complete) {
    Record* r = Find(id_);
    if (!r) return;
    if (!complete || !TargetAlive(*r)) {
        r->dead = true;
        return;
    }
    std::vector<std::function<void()>> callbacks;
    Complete(*r, callbacks);
    for (auto& f : callbacks) f();
}

// ---- factory --------------------------------------------------------------------------

TweenHandle Tween::MoveTo(Transform* t, Vector3 worldTarget, float seconds, EaseType ease) {
    return Make(Kind::WorldPosition, t, worldTarget, seconds, ease);
}

TweenHandle Tween::LocalMoveTo(Transform* t, Vector3 localTarget, float seconds, EaseType ease) {
    return Make(Kind::LocalPosition, t, localTarget, seconds, ease);
}

TweenHandle Tween::LocalMoveX(Transform* t, float x, float seconds, EaseType ease) {
    return Make(Kind::LocalX, t, Vector3(x, 0, 0), seconds, ease);
}

TweenHandle Tween::LocalMoveY(Transform* t, float y, float seconds, EaseType ease) {
    return Make(Kind::LocalY, t, Vector3(y, 0, 0), seconds, ease);
}

TweenHandle Tween::ScaleTo(Transform* t, Vector3 localScale, float seconds, EaseType ease) {
    return Make(Kind::LocalScale, t, localScale, seconds, ease);
}

TweenHandle Tween::Value(Object* owner, float from, float to, float seconds, std::function<void(float)> onUpdate,
                         EaseType ease) {
    AnimationSystem::Instance();
    auto r = std::make_unique<Record>();
    r->id = g_nextId++;
    r->kind = Kind::Value;
    r->owner = Ref<Object>(owner);
    r->owned = owner != nullptr;
    r->start = Vector3(from, 0, 0);
    r->target = Vector3(to, 0, 0);
    r->duration = std::max(0.0f, seconds);
    r->ease = ease;
    r->onUpdate = std::move(onUpdate);
    int id = r->id;
    Tweens().push_back(std::move(r));
    return TweenHandle(id);
}

int Tween::Kill(Transform* t, bool complete) {
    if (!t) return 0;
    std::vector<int> ids;
    for (auto& r : Tweens())
        if (!r->dead && r->kind != Kind::Value && r->transform.unchecked() == t) ids.push_back(r->id);
    for (int id : ids) TweenHandle(id).Kill(complete);
    return static_cast<int>(ids.size());
}

void Tween::KillAll() {
    for (auto& r : Tweens()) r->dead = true;
}

bool Tween::IsTweening(const Transform* t) {
    for (auto& r : Tweens())
        if (!r->dead && r->kind != Kind::Value && r->transform.unchecked() == t && r->transform) return true;
    return false;
}

int Tween::ActiveCount() {
    int n = 0;
    for (auto& r : Tweens())
        if (!r->dead && TargetAlive(*r)) ++n;
    return n;
}

void Tween::UpdateAll(float gameDt, float realDt) {
    auto& list = Tweens();
    std::vector<std::function<void()>> callbacks;
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Record& r = *list[i];
        if (r.dead) continue;
        if (!TargetAlive(r)) {
            r.dead = true;
            continue;
        }
        if (r.fresh) r.fresh = false;
        else r.elapsed += r.unscaled ? realDt : gameDt;
        if (r.elapsed + kEps < r.delay) continue;
        if (!r.started) Start(r);
        double p = r.duration > 0 ? (r.elapsed - r.delay) / r.duration : 1.0;
        if (p >= 1.0 - kEps) {
            Complete(r, callbacks);
            continue;
        }
        float e = Ease::Evaluate(r.ease, static_cast<float>(p));
        Write(r, r.start + (r.end - r.start) * e);
    }
    RemoveDead();
    for (auto& f : callbacks) f();
}
