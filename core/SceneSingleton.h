#pragma once
// The manager base: one instance per scene, found or created on first use.
//
// Lookup (`instance()`): the registered instance if it is alive; else the first active T in
// the scene (registered and initialised); else, unless the app is quitting, a new object
// named after T holding a new T. A duplicate T destroys its own object when it initialises,
// so the first instance keeps its state. Subclasses override Init() and call the base first;
// they skip their own set-up when IsPrimary() is false (they are the duplicate).
#include "core/SingletonLookup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Ref.h"

#include <functional>

template <typename T>
class SceneSingleton : public Behaviour {
public:
    static T* instance() {
        return LookupInstance<T>(m_Instance, canCreate, "SceneSingleton Instance Init ERROR - ", [](T* t) { t->RunInit(); });
    }

    static bool IsInstance() { return static_cast<bool>(m_Instance); }

    // Registers this component as the instance (or removes a duplicate's object).
    virtual void Init() {
        T* self = static_cast<T*>(this);
        T* current = m_Instance.get();
        if (!current || current == self) {
            m_Instance = Ref<T>(self);
            ownObject = gameObject();
            ownTransform = transform();
            InstanceID = GetInstanceID();
            return;
        }
        Object::DestroyImmediate(gameObject());
    }

    // One step of the start-up handshake: calls `callback` exactly once.
    virtual void Load(std::function<void()> callback) {
        if (callback) callback();
    }

    bool IsPrimary() const { return m_Instance.get() == static_cast<const T*>(this); }

    static bool canCreate;
    int InstanceID = 0;

protected:
    void Awake() override { RunInit(); }
    void OnDestroy() override {
        if (m_Instance.get() == static_cast<T*>(this)) m_Instance.reset();
    }
    void OnApplicationQuit() override {
        canCreate = false;
        m_Instance.reset();
    }
    // Init runs once per component, whether the lookup or the creation hook gets there first.
    void RunInit() {
        if (initRan_) return;
        initRan_ = true;
        Init();
    }

    GameObject* ownObject = nullptr;
    Transform* ownTransform = nullptr;

private:
    static Ref<T> m_Instance;
    bool initRan_ = false;
};

template <typename T> Ref<T> SceneSingleton<T>::m_Instance;
template <typename T> bool SceneSingleton<T>::canCreate = true;
