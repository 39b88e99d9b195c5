#include "engine/anim/Transition.h"

#include "engine/anim/Tween.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

bool FieldTraits<TransitionMove>::Read(const PValue& v, TransitionMove& out, LoadContext& ctx) {
    if (!v.IsObject()) return ctx.Error("a move is an object, got " + v.Describe());
    bool ok = true;
    std::string where = ctx.where;
    auto field = [&](const char* name) {
        ctx.where = where + "." + name;
        return v.Get(name);
    };
    for (auto& [key, value] : v.members)
        if (key != "offset" && key != "position" && key != "time" && key != "delay" && key != "ease" && key != "space" &&
            key != "from" && key != "target")
            ok = ctx.Error("unknown field '" + key + "'") && ok;
    const PValue* offset = field("offset");
    const PValue* position = field("position");
    ctx.where = where;
    if ((offset != nullptr) == (position != nullptr)) {
        ok = ctx.Error("a move needs exactly one of 'offset' and 'position'") && ok;
    } else {
        out.isOffset = offset != nullptr;
        ctx.where = where + (offset ? ".offset" : ".position");
        ok = FieldTraits<Vector3>::Read(offset ? *offset : *position, out.value, ctx) && ok;
    }
    if (const PValue* p = field("time")) {
        ok = FieldTraits<float>::Read(*p, out.time, ctx) && ok;
        if (out.time < 0) ok = ctx.Error("'time' must not be negative") && ok;
    }
    if (const PValue* p = field("delay")) {
        ok = FieldTraits<float>::Read(*p, out.delay, ctx) && ok;
        if (out.delay < 0) ok = ctx.Error("'delay' must not be negative") && ok;
    }
    if (const PValue* p = field("ease")) ok = FieldTraits<EaseType>::Read(*p, out.ease, ctx) && ok;
    if (const PValue* p = field("space")) {
        if (p->IsString() && (p->text == "Local" || p->text == "World")) out.world = p->text == "World";
        else ok = ctx.Error("'space' must be \"Local\" or \"World\", got " + p->Describe()) && ok;
    }
    if (const PValue* p = field("from")) ok = FieldTraits<bool>::Read(*p, out.from, ctx) && ok;
    if (const PValue* p = field("target")) ok = FieldTraits<Ref<Transform>>::Read(*p, out.target, ctx) && ok;
    ctx.where = where;
    return ok;
}

void FieldTraits<TransitionMove>::Copy(const TransitionMove& s, TransitionMove& d, CloneContext& cc) {
    d = s;
    FieldTraits<Ref<Transform>>::Copy(s.target, d.target, cc);
}

void Transition::Reflect(TypeBuilder<Transition>& t) {
    t.Field("moves", &Transition::moves);
    t.Field("playOnEnable", &Transition::playOnEnable);
    t.Field("ignoreTimeScale", &Transition::ignoreTimeScale);
    t.Field("onComplete", &Transition::onComplete);
    t.Method("Begin", &Transition::Begin);
    t.Method("Stop", &Transition::Stop);
}

void Transition::Begin() {
    Stop();
    int serial = serial_;
    Ref<Transition> self(this);
    for (const TransitionMove& m : moves) {
        Transform* t = m.target ? m.target.get() : transform();
        TweenHandle h = m.world ? Tween::MoveTo(t, m.value, m.time, m.ease) : Tween::LocalMoveTo(t, m.value, m.time, m.ease);
        h.SetDelay(m.delay).SetRelative(m.isOffset).SetUnscaledTime(ignoreTimeScale);
        if (m.from) h.From();
        int id = h.id();
        h.OnComplete([self, serial, id] {
            if (Transition* tr = self.get()) {
                if (tr->serial_ != serial) return;
                tr->running_.erase(std::remove(tr->running_.begin(), tr->running_.end(), id), tr->running_.end());
                if (tr->running_.empty()) tr->MoveEnded(serial);
            }
        });
        running_.push_back(id);
    }
    if (running_.empty()) MoveEnded(serial);
}

void Transition::MoveEnded(int serial) {
    if (serial != serial_) return;
    onComplete.Invoke();
}

void Transition::Stop() {
    std::vector<int> ids;
    ids.swap(running_);
    ++serial_;
    for (int id : ids) TweenHandle(id).Kill();
}

int Transition::BeginAll(GameObject* go) {
    if (!go) return 0;
    auto all = go->GetComponents<Transition>();
    for (Transition* t : all) t->Begin();
    return static_cast<int>(all.size());
}

void Transition::OnEnable() {
    if (playOnEnable) Begin();
}

void Transition::OnDisable() { Stop(); }
