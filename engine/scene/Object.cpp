/*
 * Keeps a table from instance id to live object: construction adds the entry, Unregister drops it,
 * and both destroy calls ignore objects no longer in it before handing over to the scene.
 */
#include "engine/scene/Object.h"

#include "engine/scene/Scene.h"

#include <unordered_map>

namespace {
struct LiveTable {
    std::unordered_map<int, const Object*> map;
    int nextId = 1;
};
LiveTable& Live() {
    static LiveTable t;
    return t;
}
} // namespace

Object::Object() : instanceId_(Live().nextId++) { Live().map.emplace(instanceId_, this); }

Object::~Object() { Unregister(); }

void Object::Unregister() {
    // The scene may unregister an object before its destructor does so again; the flag makes the
    // second call do nothing.
    if (!registered_) return;
    registered_ = false;
    Live().map.erase(instanceId_);
}

bool Object::IsAlive(int id, const Object* expected) {
    auto& m = Live().map;
    auto it = m.find(id);
    return it != m.end() && it->second == expected;
}

Object* Object::FindById(int id) {
    auto& m = Live().map;
    auto it = m.find(id);
    return it == m.end() ? nullptr : const_cast<Object*>(it->second);
}

size_t Object::LiveCount() { return Live().map.size(); }

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->registered_) return;
    // A delayed destroy is not marked pending here.
    if (delay <= 0) obj->pendingDestroy_ = true;
    Scene::Current().ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->registered_) return;
    Scene::Current().DestroyNow(obj);
}
