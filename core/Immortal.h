#pragma once
// A singleton that survives scene changes (the table reader). Like SceneSingleton, but its
// Init is fixed: it registers, marks a root object to survive scene loads, then calls
// OnInit(). When the app quits only creation stops; the instance stays.
#include "core/SingletonLookup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Ref.h"

template <typename T>
class Immortal : public Behaviour {
public:
    static T* instance() {
        return LookupInstance<T>(m_Instance, canCreate, "Immortal Instance Init ERROR - ", [](T* t) { t->RunInit(); });
    }

    static bool IsInstance() { return static_cast<bool>(m_Instance); }
    static bool canCreate;
    int InstanceID = 0;

    void Init() {
        T* self = static_cast<T*>(this);
        T* current = m_Instance.get();
        if (!current || current == self) {
            m_Instance = Ref<T>(self);
            InstanceID = GetInstanceID();
            if (!transform()->parent()) gameObject()->dontDestroyOnLoad = true;
            OnInit();
            return;
        }
        Object::DestroyImmediate(gameObject());
    }

protected:
    virtual void OnInit() {}
    void Awake() override { RunInit(); }
    void OnDestroy() override {
        if (m_Instance.get() == static_cast<T*>(this)) m_Instance.reset();
    }
    void OnApplicationQuit() override { canCreate = false; }
    void RunInit() {
        if (initRan_) return;
        initRan_ = true;
        Init();
    }

private:
    static Ref<T> m_Instance;
    bool initRan_ = false;
};

template <typename T> Ref<T> Immortal<T>::m_Instance;
template <typename T> bool Immortal<T>::canCreate = true;
