/*
 * Drives the camera's position and orthographic size between a close view and the whole stage.
 * Init places the close view, ZoomOut records the start and end points and starts a timer, Update
 * eases between them frame by frame, and EndZoomOut settles the final view and starts play. ZoomIn
 * tweens the position, lets Update change the size, and leads into ZoomOut after a hold. Both
 * directions share curTime and the zoom flag.
 */
#include "core/CameraZoomInOut.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "engine/anim/Tween.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void CameraZoomInOut::Reflect(TypeBuilder<CameraZoomInOut>& t) {
    t.Field("inOutTime", &CameraZoomInOut::inOutTime);
    t.Field("animationCurve", &CameraZoomInOut::animationCurve);
    t.Field("orthographicSizeIn", &CameraZoomInOut::orthographicSizeIn);
    t.Field("orthographicSizeOut", &CameraZoomInOut::orthographicSizeOut);
    t.Field("zoomInWaitTime", &CameraZoomInOut::zoomInWaitTime);
    t.Field("moveTime", &CameraZoomInOut::moveTime);
}

// The full-stage position is taken when the component is created rather than before its
// first frame: the component starts disabled in stages, and the opening calls Init right
// after enabling it.
void CameraZoomInOut::Awake() {
    Vector3 p = transform()->position();
    posY = p.y;
    posZ = p.z;
}

// Looks up the main camera when no camera is held, including when the held one has gone; the
// result can still be null, so callers check it.
Camera* CameraZoomInOut::Cam() {
    if (!camera) camera = Ref<Camera>(Camera::main());
    return camera.get();
}

void CameraZoomInOut::Init(Vector3 pos, Camera* cam) {
    // Aims 2 units above the given point and keeps the depth saved in Awake, so Awake must have
    // run first.
    transform()->SetPosition(Vector3(pos.x, pos.y + 2, posZ));
    if (cam) camera = Ref<Camera>(cam);
    if (Camera* c = Cam()) c->orthographicSize = 5;
}

void CameraZoomInOut::ZoomOut() {
    zoomOutStartPos = transform()->position();
    zoomOutEndPos = Vector3(0, posY, posZ);
    curTime = 0;
    zoom = zoomOut = true;
    Stage* stage = StageManager::instance()->CurrentStage();
    // Remembered so that EndZoomOut can tell whether the same stage is still loaded when the timer
    // ends.
    zoomStageId = stage ? stage->GetInstanceID() : 0;
    // Cancels the timer of an earlier zoom-out, which would otherwise end this one too soon.
    StopCoroutine(endZoomOut);
    endZoomOut = StartCoroutine(EndZoomOut());
}

Routine CameraZoomInOut::EndZoomOut() {
    co_await WaitForSeconds(moveTime);
    // Sets the exact end view whatever point the easing reached, and does so before the stage
    // check, so the view settles even if play doesn't begin.
    transform()->SetPosition(zoomOutEndPos);
    if (Camera* c = Cam()) c->orthographicSize = orthographicSizeOut;
    zoomOut = zoom = false;
    // A stage left (or replaced) during its opening: the next one starts its own play.
    StageManager* sm = StageManager::instance();
    Stage* stage = sm->CurrentStage();
    if ((stage ? stage->GetInstanceID() : 0) != zoomStageId || sm->isLoading) co_return;
    sm->SetStagePlay(true);
    if (stage) stage->SetHp();
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetDrawJoystick(true);
}

void CameraZoomInOut::ZoomIn(Vector3 pos) {
    zoom = zoomIn = true;
    curTime = 0;
    Tween::MoveTo(transform(), Vector3(pos.x, pos.y + 2, posZ), moveTime);
    // The hold is counted from this call, so it includes the time the move takes.
    StartCoroutine(ZoomOutAfterHold());
}

Routine CameraZoomInOut::ZoomOutAfterHold() {
    co_await WaitForSeconds(zoomInWaitTime);
    ZoomOut();
}

void CameraZoomInOut::Update() {
    if (!zoom) return;
    Camera* c = Cam();
    if (zoomOut) {
        // Runs at 1.5 times speed: with inOutTime 1 the easing ends after about 0.67 s, inside the
        // 0.8 s of moveTime.
        curTime += Time::deltaTime() * 1.5f;
        float t = inOutTime > 0 ? curTime / inOutTime : 1.0f;
        // Clamping keeps a curve that overshoots from pushing the position or size past its end
        // values; at e = 0.5 the size is 5 + 4.6 * 0.5 = 7.3.
        float e = Mathf::Clamp01(animationCurve.Evaluate(t));
        transform()->SetPosition(zoomOutStartPos + (zoomOutEndPos - zoomOutStartPos) * e);
        if (c) c->orthographicSize = Mathf::LerpUnclamped(orthographicSizeIn, orthographicSizeOut, e);
        // Only the easing stops here; zoom stays set until EndZoomOut clears it.
        if (t >= 1) zoomOut = false;
    }
    if (zoomIn) {
        curTime += Time::deltaTime();
        float t = inOutTime > 0 ? curTime / inOutTime : 1.0f;
        float e = Mathf::Clamp01(animationCurve.Evaluate(t));
        if (c) c->orthographicSize = Mathf::LerpUnclamped(orthographicSizeOut, orthographicSizeIn, e);
        if (t >= 1) zoomIn = false;
    }
}
