/*
 * Builds scene objects and looks them up, leaning on the current Scene, which makes the objects,
 * is told of active-state changes and holds the list searched here. Each object owns its
 * components through components_, with the transform in slot 0 and transform_ as a raw pointer to
 * it. AttachTransform must run before anything that follows transform_, such as Path.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Log.h"

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Scene::Current().NewGameObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject::~GameObject() {
    // Components go before the object they belong to; the transform last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::AttachTransform(std::unique_ptr<Transform> t) {
    t->gameObject_ = this;
    transform_ = t.get();
    // Slot 0 matters: the destructor pops from the back, so the transform is freed last.
    components_.insert(components_.begin(), std::move(t));
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Scene::Current().UpdateActiveState(this);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> c, uint8_t hooks, const TypeInfo* info) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->typeInfo_ = info;
    if (auto* asTransform = dynamic_cast<Transform*>(raw)) {
        (void)asTransform;
        Log::Errorf("AddComponent: '{}' already has a transform", name);
        // c still owns the rejected transform and deletes it on return.
        return nullptr;
    }
    components_.push_back(std::move(c));
    // Runs after push_back so the behaviour is already in the list when the scene learns of it.
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Scene::Current().BehaviourAdded(b, hooks);
    return raw;
}

void GameObject::RemoveComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it->get() == c) {
            // Lets go without deleting, so the caller must hold c and take over its memory; erase
            // alone would destroy it here.
            it->release();
            components_.erase(it);
            return;
        }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto& scene = Scene::Current();
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* go = scene.FindByPath(nameOrPath);
        return go && go->activeInHierarchy() ? go : nullptr;
    }
    for (GameObject* go : scene.AllObjects())
        if (go && go->activeInHierarchy() && go->name == nameOrPath && !go->IsPendingDestroy()) return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* go : Scene::Current().AllObjects())
        if (go && go->activeInHierarchy() && go->tag == t) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* go : Scene::Current().AllObjects())
        if (go && go->activeInHierarchy() && go->tag == t) out.push_back(go);
    return out;
}

std::string GameObject::Path() const {
    std::string p = name;
    // Prepends each ancestor's name: Play under Canvas gives Canvas/Play, with no leading slash.
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}
