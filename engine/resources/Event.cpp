/*
 * Runs a list of calls set up in data and then a list of listeners added by code. Reading the data
 * only sizes the call list and queues each target by name; the method and its argument are bound
 * later, when the reference is resolved to an object. Until then the queued work points into the
 * call list, which therefore must not be resized or moved. Copying carries over the data calls,
 * with targets remapped for the clone, and leaves listeners out.
 */
#include "engine/resources/Event.h"

#include "engine/scene/Log.h"

// The returned handle is the only way to remove this one listener. Handles count upwards, so
// removing a listener does not shift the others' handles.
int EventList::AddListener(std::function<void()> f) {
    listeners_.emplace_back(next_, std::move(f));
    return next_++;
}

// A handle that is not in the list is ignored.
void EventList::RemoveListener(int handle) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == handle) {
            listeners_.erase(it);
            return;
        }
}

void EventList::RemoveAllListeners() { listeners_.clear(); }

void EventList::Invoke() const {
    // Calls may change this list (a handler that rebinds the button): run a copy.
    auto calls_ = calls;
    for (auto& c : calls_) {
        Component* t = c.target.get();
        // A call whose target is gone or whose method was not bound is passed over, and the rest
        // still run.
        if (!t || !c.method) continue;
        c.method->call(t, c.arg);
    }
    // Copied after the calls above have run, so a listener they add runs in this round. One added
    // by another listener waits for the next Invoke(), and one removed by another listener still
    // runs this time.
    auto copy = listeners_;
    for (auto& [h, f] : copy) f();
}

namespace {
// Only the field of out that matches want is written, and a method without an argument accepts
// whatever the data holds.
bool ReadArg(const PValue& v, MethodArg::Kind want, MethodArg& out, LoadContext& ctx) {
    out.kind = want;
    switch (want) {
    case MethodArg::Kind::None: return true;
    case MethodArg::Kind::Int:
        if (!v.IsInt()) return ctx.Error("the method takes a whole number, \"arg\" is " + v.Describe());
        out.i = static_cast<int>(v.number);
        return true;
    case MethodArg::Kind::Float:
        if (!v.IsNumber()) return ctx.Error("the method takes a number, \"arg\" is " + v.Describe());
        out.f = static_cast<float>(v.number);
        return true;
    case MethodArg::Kind::Bool:
        if (!v.IsBool()) return ctx.Error("the method takes true or false, \"arg\" is " + v.Describe());
        out.b = v.boolean;
        return true;
    case MethodArg::Kind::String:
        if (!v.IsString()) return ctx.Error("the method takes a string, \"arg\" is " + v.Describe());
        out.s = v.text;
        return true;
    }
    return false;
}
} // namespace

bool FieldTraits<EventList>::Read(const PValue& v, EventList& out, LoadContext& ctx) {
    // An earlier reading's calls (a nested prefab's list overridden by its instance) go away.
    if (!out.calls.empty()) ctx.ForgetRefsIn(out.calls.data(), out.calls.data() + out.calls.size());
    out.calls.clear();
    if (!v.IsArray()) return ctx.Error("expected a list of calls, got " + v.Describe());
    // Sized once, before any slot address is taken: growing the vector entry by entry would move
    // the slots that queued references point to.
    out.calls.resize(v.items.size());
    bool ok = true;
    for (size_t i = 0; i < v.items.size(); ++i) {
        const PValue& c = v.items[i];
        const PValue* target = c.Get("target");
        const PValue* method = c.Get("method");
        if (!target || !target->IsString() || !method || !method->IsString()) {
            ok = ctx.Error("a call needs \"target\" (\"#path\" or \"#path:Type\") and \"method\"");
            // Goes on to the next entry, so one reading can report several bad calls.
            continue;
        }
        const PValue* arg = c.Get("arg");
        PValue argValue = arg ? *arg : PValue();
        std::string methodName = method->text;
        EventList::PersistentCall* slot = &out.calls[i];
        // The name and argument are captured by value because this runs after Read() has moved on.
        // The slot passed at the end ties the reference to an address in the range a second
        // reading gives to ForgetRefsIn().
        ctx.DeferRef(target->text, [slot, methodName, argValue, ctx](GameObject* go, Component* typed, std::string& err) mutable {
            // With "#path:Type" only that component is tried; with "#path" the object's components
            // are tried in order and the first that has the method wins.
            auto candidates = [&]() {
                std::vector<Component*> list;
                if (typed) list.push_back(typed);
                else
                    for (auto& comp : go->components()) list.push_back(comp.get());
                return list;
            }();
            for (Component* comp : candidates) {
                const TypeInfo* t = TypeRegistry::Get().TypeOf(comp);
                const MethodInfo* m = t ? t->FindMethod(methodName) : nullptr;
                if (!m) continue;
                slot->target = Ref<Component>(comp);
                slot->method = m;
                std::vector<std::string> errs;
                // A copy of the context with its own error list, so that ReadArg()'s message can
                // be handed back through err.
                LoadContext local = ctx;
                local.errors = &errs;
                if (argValue.IsNull() && m->argKind != MethodArg::Kind::None) {
                    err = "method '" + methodName + "' needs an \"arg\"";
                    return false;
                }
                if (!ReadArg(argValue, m->argKind, slot->arg, local)) {
                    err = errs.empty() ? "bad \"arg\"" : errs.front();
                    return false;
                }
                return true;
            }
            err = "has no method '" + methodName + "'";
            return false;
        }, slot);
    }
    return ok;
}

void FieldTraits<EventList>::Copy(const EventList& s, EventList& d, CloneContext& cc) {
    d.calls = s.calls;
    // The copied targets still point at the source's components; Remap() gives the ones the clone
    // should call.
    for (auto& c : d.calls) c.target = Ref<Component>(cc.Remap(c.target.get()));
}
