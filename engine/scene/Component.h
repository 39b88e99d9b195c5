#pragma once
// A part of a GameObject. Components are owned by their object and die with it.
#include "engine/scene/Object.h"

#include <cstdint>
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

    // Kinds that the per-frame passes ask about (the UI draw pass walks every node of every
    // canvas each frame), tagged once by their constructors, so that those passes test a
    // byte instead of running dynamic_cast, which compares type names, on every component.
    enum Kind : uint8_t { KindRectTransform = 1, KindGraphic = 2, KindCanvasGroup = 4, KindRectMask2D = 8 };
    bool IsKind(Kind k) const { return (kinds_ & k) != 0; }

protected:
    Component() = default;
    void AddKind(Kind k) { kinds_ = static_cast<uint8_t>(kinds_ | k); }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    uint8_t kinds_ = 0;
};
