#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"

void Behaviour::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Scene::Current().RefreshBehaviour(this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Coroutine{Scene::Current().StartRoutine(this, std::move(routine))};
}

void Behaviour::StopCoroutine(Coroutine c) {
    // Only the behaviour that started a routine can stop it this way.
    if (c.id) Scene::Current().StopRoutineOf(this, c.id);
}

void Behaviour::StopAllCoroutines() { Scene::Current().StopRoutinesOf(this); }
