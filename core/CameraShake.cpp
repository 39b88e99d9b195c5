/*
 * Offsets the object by a random amount each frame for a short time, measured from the local
 * position stored in Awake, which therefore has to run before the first Shake.
 */
#include "core/CameraShake.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

void CameraShake::Reflect(TypeBuilder<CameraShake>& t) {
    t.Field("amount", &CameraShake::amount);
    t.Field("amountBomb", &CameraShake::amountBomb);
    t.Field("duration", &CameraShake::duration);
}

void CameraShake::Awake() { originPos = transform()->localPosition(); }

void CameraShake::Shake(bool isBomb) {
    shakeAmount = isBomb ? amountBomb : amount;
    StartCoroutine(ShakeRoutine());
}

Routine CameraShake::ShakeRoutine() {
    ++running;
    float timer = 0;
    for (;;) {
        // With a duration of 0.2 and frames of 0.03 s, seven offsets are applied (timer 0 to 0.18)
        // and the next pass, at 0.21, restores the origin.
        if (timer > duration) {
            transform()->SetLocalPosition(originPos);
            --running;
            co_return;
        }
        Vector2 p = Random::insideUnitCircle();
        // Offsetting from originPos rather than the current position keeps the camera from
        // drifting as frames add up.
        transform()->SetLocalPosition(originPos + Vector3(p.x * shakeAmount, p.y * shakeAmount, 0));
        timer += Time::deltaTime();
        co_await NextFrame();
    }
}
