#pragma once
// The instance lookup shared by the scene singletons: the registered instance if alive; else
// the first active T in the scene (registered and initialised through `init`); else, when
// creation is allowed, a new object named after T holding a new T (whose own creation hook
// registers it). Logs `error` + T's name when there is still none.
#include "core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Ref.h"

template <typename T, typename Init>
T* LookupInstance(Ref<T>& slot, bool canCreate, const char* error, Init&& init) {
    if (T* t = slot.get()) return t;
    if (T* found = GameObject::FindObjectOfType<T>()) {
        slot = Ref<T>(found);
        init(found);
        return slot.get();
    }
    if (canCreate) {
        T* made = GameObject::Create(TypeName<T>())->template AddComponent<T>();
        if (!slot) slot = Ref<T>(made);
    }
    if (!slot) Log::Error(error + TypeName<T>());
    return slot.get();
}
