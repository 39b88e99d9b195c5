#pragma once
// Global flags and references of the game, and the last step of start-up: on a fresh save
// it goes straight into mode 1, stage 1; otherwise it opens the lobby (or the home base when
// a visitor is waiting).
//
// Purchases (isInApp) are off in the China edition, unless the install's store sells (a
// channel or switch of the store's service, Store::IsPurchasingEnabled); then start-up starts
// the store's service.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>

class Player;
class Person;
class CameraZoomInOut;
class CameraShake;

class GameManager : public SceneSingleton<GameManager> {
public:
    static constexpr float VIBRATE_INTERVAL = 0.1f;

    void Init() override;
    void InitGame();
    // One haptic impulse, at most one per VIBRATE_INTERVAL of real time; requests in between
    // are dropped.
    void Vibrate();
    // The launch joystick's trigger: launches when the stage still has launches.
    void Launcher(float z);
    // Runs `action` after `time` seconds of game time on this manager.
    Coroutine Delay(float time, std::function<void()> action);

    bool IsChina() const { return isChina; }
    bool IsInApp() const { return isInApp; }
    bool IsDebugMode() const { return isDebugMode; }
    void SetDebugMode(bool on) { isDebugMode = on; }
    int DebugClickCount() const { return debugClickCount; }
    void SetDebugClickCount(int n) { debugClickCount = n; }
    bool LaunchHead() const { return launchHead; }
    Player* GetPlayer() const;
    void SetPlayer(Player* p);
    Person* GetPerson() const;
    void SetPerson(Person* p);
    // The main camera's components (taken at Init, or on first use when the camera came later).
    CameraZoomInOut* GetCameraZoomInOut();
    CameraShake* GetCameraShake();

    // Parses the Chinese string table for the localised labels (end of the handshake).
    static void OnStringTableParse();

    bool launchHead = false;
    bool isDebugMode = false;
    int debugClickCount = 0;
    bool isChina = true;
    bool isInApp = true;
    float m_prevVibrateTIme = 0;
    Ref<CameraZoomInOut> cameraZoomInOut;
    Ref<CameraShake> cameraShake;

    static void Reflect(TypeBuilder<GameManager>& t);

private:
    void FindCameraParts();
    Routine LoadGame();
    Routine OnInitialized_MarloKit();
    Routine SetInAppProductLater();
    Routine DelayRoutine(float time, std::function<void()> action);

    Ref<Player> player_;
    Ref<Person> person_;
};
