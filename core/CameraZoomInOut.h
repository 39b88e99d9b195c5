#pragma once
// The opening of a stage: the view starts close on the player and widens to the whole stage,
// after which play begins. Also a zoom-in on a point that widens again after a hold.
#include "engine/anim/AnimationCurve.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

class Camera;
class Stage;

class CameraZoomInOut : public Behaviour {
public:
    void Awake() override;
    void Update() override;

    // The close view on `pos`; `cam` (when given) becomes the camera whose size is driven.
    void Init(Vector3 pos, Camera* cam);
    void ZoomOut();
    void ZoomIn(Vector3 pos);

    float inOutTime = 1.0f;
    AnimationCurve animationCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float orthographicSizeIn = 5.0f;
    float orthographicSizeOut = 9.6f;
    float zoomInWaitTime = 1.0f;
    float moveTime = 0.8f;

    Ref<Camera> camera;
    // The stage whose opening this zoom-out belongs to (its instance id, 0 for none); play
    // begins only if it is still the loaded one.
    int zoomStageId = 0;
    Coroutine endZoomOut;
    float posY = 0, posZ = 0;
    Vector3 zoomOutStartPos{0, 0, 0}, zoomOutEndPos{0, 0, 0};
    bool zoom = false, zoomIn = false, zoomOut = false;
    float curTime = 0;

    static void Reflect(TypeBuilder<CameraZoomInOut>& t);

private:
    Camera* Cam();
    Routine EndZoomOut();
    Routine ZoomOutAfterHold();
};
