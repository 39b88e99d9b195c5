#pragma once
// A part of a GameObject. Components are owned by their object and die with it.
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <vector>

class GameObject;
class Transform;
struct TypeInfo;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The registered type of this component (field table, bound methods), or null for
    // components made in code from unregistered classes.
    const TypeInfo* typeInfo() const { return typeInfo_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
};
