#pragma once
// A short shake of the camera it sits on: a punch or rocket ending its flight, a bomb. The
// radius is one shared value read every frame, so a new shake changes the radius of any
// shake still running; the last shake to end puts the camera back at its origin.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"

class CameraShake : public Behaviour {
public:
    void Awake() override;
    void Shake(bool isBomb);

    float amount = 0.1f;
    float amountBomb = 0.3f;
    float duration = 0.2f;

    Vector3 originPos{0, 0, 0};
    float shakeAmount = 1;
    int running = 0; // shakes in progress

    static void Reflect(TypeBuilder<CameraShake>& t);

private:
    Routine ShakeRoutine();
};
