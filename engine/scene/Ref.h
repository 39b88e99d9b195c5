#pragma once
// A weak reference to a scene object: pointer plus instance id, checked against the live
// table on every read. A destroyed object reads as empty; nothing dangles.
#include "engine/scene/Object.h"

#include <cstddef>

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), id_(p ? static_cast<const Object*>(p)->GetInstanceID() : 0) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!ptr_) return nullptr;
        return Object::IsAlive(id_, static_cast<const Object*>(ptr_)) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    void reset() { ptr_ = nullptr; id_ = 0; }
    int id() const { return id_; }
    // The raw pointer without the liveness check (for identity comparisons only).
    T* unchecked() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    int id_ = 0;
};
