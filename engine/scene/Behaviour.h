#pragma once
// A component with a lifecycle, driven by the scene (see Scene.h for the frame order):
//   Awake      once, when the object is first active in the hierarchy (after every
//              component and field of an instantiated prefab is in place, so references
//              can be read);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first FixedUpdate/Update, if active and enabled then;
//   FixedUpdate/Update/LateUpdate while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before OnDestroy);
//   OnDestroy  when it is destroyed, if Awake ran;
//   OnApplicationQuit when the app quits, before anything is destroyed.
// Contact callbacks arrive after each physics step. Routines run on a behaviour and end
// when its object is deactivated or destroyed (disabling the behaviour alone does not
// stop them).
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <type_traits>

class Collision2D;
class Collider2D;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const { return activeAndEnabled_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();

    // Which per-frame hooks the concrete class overrides (filled in when the component is
    // added), so the scene only calls the ones that do something.
    enum Hook : uint8_t { HookFixed = 1, HookUpdate = 2, HookLate = 4 };
    template <typename T> static uint8_t HooksOf() {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= HookFixed;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= HookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= HookLate;
        return m;
    }

protected:
    Behaviour() = default;

private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool activeAndEnabled_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t hooks_ = 0;
};
