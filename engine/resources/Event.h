#pragma once
// A list of calls run when something happens (a button is tapped, a slider moves): calls
// bound by name in a file ({"target": "#Path:Type", "method": "Name", "arg": 1}) and
// listeners added in code.
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <vector>

class EventList {
public:
    struct PersistentCall {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        MethodArg arg;
    };

    int AddListener(std::function<void()> f);
    void RemoveListener(int handle);
    void RemoveAllListeners();    // code listeners only, like the engine this mirrors
    // Runs the bound calls (in file order), then the code listeners (in order added). A call
    // whose target is gone is skipped.
    void Invoke() const;
    size_t persistentCount() const { return calls.size(); }
    size_t listenerCount() const { return listeners_.size(); }

    std::vector<PersistentCall> calls;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 1;
};

// The same with one argument passed to code listeners (slider values, toggles).
template <typename Arg>
class EventListOf {
public:
    int AddListener(std::function<void(Arg)> f) {
        listeners_.emplace_back(next_, std::move(f));
        return next_++;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke(Arg a) const {
        base.Invoke();
        auto copy = listeners_;
        for (auto& [h, f] : copy) f(a);
    }
    EventList base; // calls bound in files (their own fixed argument)

private:
    std::vector<std::pair<int, std::function<void(Arg)>>> listeners_;
    int next_ = 1;
};

template <> struct FieldTraits<EventList> {
    static const char* Kind() { return "event"; }
    static bool Read(const PValue& v, EventList& out, LoadContext& ctx);
    static void Copy(const EventList& s, EventList& d, CloneContext& cc);
};

template <typename Arg> struct FieldTraits<EventListOf<Arg>> {
    static const char* Kind() { return "event"; }
    static bool Read(const PValue& v, EventListOf<Arg>& out, LoadContext& ctx) { return FieldTraits<EventList>::Read(v, out.base, ctx); }
    static void Copy(const EventListOf<Arg>& s, EventListOf<Arg>& d, CloneContext& cc) { FieldTraits<EventList>::Copy(s.base, d.base, cc); }
};
