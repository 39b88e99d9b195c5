#pragma once
// A node of the scene: name, tag, layer, active flag, a Transform and components.
// GameObjects are owned by the scene (Scene.h); create them with GameObject::Create or by
// instantiating a prefab, and remove them with Object::Destroy.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class GameObject : public Object {
public:
    // A new active object at the origin, under `parent` (local pose identity) or at the
    // scene root. A RectTransform-like transform type may be given for UI objects.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    template <typename TransformT> static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <typename T> T* AddComponent();
    // Adds a component made elsewhere (the prefab loader uses this); takes ownership.
    Component* AddComponentInstance(std::unique_ptr<Component> c, uint8_t hooks, const TypeInfo* info);

    template <typename T> T* GetComponent() const;
    template <typename T> std::vector<T*> GetComponents() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Scene-wide lookups over live objects. Find takes a name, or a path from the root
    // ("/Canvas/Play" or "Canvas/Play"), and only sees active objects.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <typename T> static T* FindObjectOfType(bool includeInactive = false);
    template <typename T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Path from the root, names joined by '/'.
    std::string Path() const;

    bool dontDestroyOnLoad = false;

private:
    friend class Scene;
    friend class Transform;
    GameObject() = default;
    void AttachTransform(std::unique_ptr<Transform> t);
    void RemoveComponent(Component* c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    bool inBatch_ = false; // made by a prefab load that is not committed yet
};

// The scene's object list is needed by the templates below.
#include "engine/scene/Scene.h"

template <typename TransformT>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>);
    return Scene::Current().NewGameObject(std::move(name), parent, std::make_unique<TransformT>());
}

template <typename T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t hooks = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) hooks = Behaviour::HooksOf<T>();
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>(), hooks, nullptr));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    return out;
}

namespace scene_detail {
template <typename T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    const GameObject* go = t->gameObject();
    if (!includeInactive && !go->activeInHierarchy()) return;
    for (auto& c : go->components())
        if (auto* p = dynamic_cast<T*>(c.get())) {
            out.push_back(p);
            if (firstOnly) return;
        }
    for (Transform* ch : t->children()) {
        CollectInChildren(ch, includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
} // namespace scene_detail

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    scene_detail::CollectInChildren<T>(transform_, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    scene_detail::CollectInChildren<T>(transform_, includeInactive, out, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* p = t->gameObject()->GetComponent<T>()) return p;
    return nullptr;
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : Scene::Current().AllObjects()) {
        if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
        if (auto* p = go->GetComponent<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !static_cast<Behaviour*>(p)->enabled()) continue;
            }
            return p;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : Scene::Current().AllObjects()) {
        if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
        for (auto* p : go->GetComponents<T>()) out.push_back(p);
    }
    return out;
}

template <typename T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool inc) const { return gameObject_->GetComponentInChildren<T>(inc); }
template <typename T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <typename T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const { return gameObject_->GetComponentsInChildren<T>(inc); }
