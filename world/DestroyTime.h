#pragma once
// An object that removes itself `waitTime` seconds (game time) after its first frame.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

class DestroyTime : public Behaviour {
public:
    float waitTime = 1.0f;
    void Start() override { StartCoroutine(Run()); }
    static void Reflect(TypeBuilder<DestroyTime>& t) { t.Field("waitTime", &DestroyTime::waitTime); }

private:
    Routine Run() {
        co_await WaitForSeconds(waitTime);
        Object::Destroy(gameObject());
    }
};
