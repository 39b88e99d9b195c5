/*
 * Brings the game up and offers a few services to the rest of it. Init sets the frame rate and
 * finds the camera components; InitGame connects the save data to the publisher kit, starts the
 * delayed setup routines and then chooses between the first stage and the lobby. The setup
 * routines run side by side, each waiting for its own moment. The other methods hand out the
 * player, person and camera effects, limit vibration, launch missiles and run delayed actions.
 */
#include "core/GameManager.h"

#include "core/CameraShake.h"
#include "core/CameraZoomInOut.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/scene/Application.h"
#include "engine/scene/Time.h"
#include "meta/AppLovinManager.h"
#include "meta/BaseRoomManager.h"
#include "meta/InAppManager.h"
#include "meta/NotificationManager.h"
#include "services/Haptics.h"
#include "services/Localization.h"
#include "services/MarloKit.h"
#include "services/Store.h"
#include "world/EffectManager.h"
#include "world/Person.h"
#include "world/Player.h"

void GameManager::Reflect(TypeBuilder<GameManager>& t) {
    t.Field("launchHead", &GameManager::launchHead);
    t.Field("isChina", &GameManager::isChina);
    t.Field("isInApp", &GameManager::isInApp);
}

void GameManager::Init() {
    SceneSingleton::Init();
    // Any instance other than the primary one stops here and leaves the application settings
    // alone.
    if (!IsPrimary()) return;
    Application::targetFrameRate = 60;
    Application::sleepTimeout = Application::NeverSleep;
    FindCameraParts();
    // With isChina set, purchases stay on only if the store allows them.
    if (isChina && !Store::IsPurchasingEnabled()) isInApp = false;
}

void GameManager::FindCameraParts() {
    if (Camera* cam = Camera::main()) {
        // The lookup is on the main camera's own object; without a main camera both references
        // keep their old values.
        cameraZoomInOut = Ref<CameraZoomInOut>(cam->GetComponent<CameraZoomInOut>());
        cameraShake = Ref<CameraShake>(cam->GetComponent<CameraShake>());
    }
}

CameraZoomInOut* GameManager::GetCameraZoomInOut() {
    // Searches again when the reference is empty, for example after the camera's object was
    // destroyed. The result may still be null.
    if (!cameraZoomInOut) FindCameraParts();
    return cameraZoomInOut.get();
}

CameraShake* GameManager::GetCameraShake() {
    if (!cameraShake) FindCameraParts();
    return cameraShake.get();
}

Player* GameManager::GetPlayer() const { return player_.get(); }
void GameManager::SetPlayer(Player* p) { player_ = Ref<Player>(p); }
Person* GameManager::GetPerson() const { return person_.get(); }
void GameManager::SetPerson(Person* p) { person_ = Ref<Person>(p); }

void GameManager::OnStringTableParse() { Localization::ParseTable("Strings_CN"); }

void GameManager::InitGame() {
    Log::Info("GameManager InitGame");
    // The save data reads its ad experiments and sends its events through the publisher kit.
    UserDataManager::remoteConfigReader = [](PlayerConfig& config) {
        // Passes the addresses of the config's fields, keyed by their remote names, so the kit can
        // write values straight into them.
        MarloKit::ReadRemoteConfig({{"RvTest_Case", &config.RvTest_Case}, {"RvStepTest_Case", &config.RvStepTest_Case}});
    };
    UserDataManager::analyticsEvent = [](const std::string& event, const std::map<std::string, std::string>& parameters) {
        MarloKit::LogEvent(event, parameters);
    };
    // Purchasing is initialised only if isInApp is still set after the same store check as in
    // Init.
    if (isChina && !Store::IsPurchasingEnabled()) isInApp = false;
    else if (isInApp) InAppManager::instance()->InitializePurchasing();
    // Started after both hooks above are assigned, because the routine calls SetPlayerConfig once
    // the kit is ready.
    StartCoroutine(OnInitialized_MarloKit());
    AudioListener::SetVolume(UserDataManager::instance()->sound == 1 ? 1.0f : 0.0f);
    StartCoroutine(SetInAppProductLater());
    if (EffectManager* effects = EffectManager::instance()) effects->LoadeEffects();

    UserDataManager* user = UserDataManager::instance();
    StageManager* stages = StageManager::instance();
    UIManager* ui = UIManager::instance();
    // Counts as a first launch only when no stage of mode 1 has been cleared and the stage to play
    // is still 0.
    if (user->GetModeLastClearStageNo(1) == 0 && user->PlayStage() == 0) {
        Log::Info("GameManager InitGame first launch");
        stages->isFirstGameStart = true;
        // Mode and stage are set before LoadGame reaches NextStage two seconds later. This path
        // returns without loading the lobby UI.
        stages->currentModeNo = 1;
        stages->currentStageNo = user->PlayStage();
        StartCoroutine(LoadGame());
        ui->SetPlay(false);
        if (NotificationManager* notifications = NotificationManager::instance()) notifications->SetNotification();
        return;
    }
    Log::Info("GameManager InitGame lobby");
    ui->LoadUI();
    BaseRoomManager* base = BaseRoomManager::instance();
    // The base room opens on top of the normal start only if it is unlocked and a visitor is still
    // waiting.
    if (base && base->Unlock() && user->IsRemainVisitor()) base->Enter(1);
    if (NotificationManager* notifications = NotificationManager::instance()) notifications->SetNotification();
}

Routine GameManager::LoadGame() {
    co_await WaitForSeconds(2.0f);
    if (StageManager* stages = StageManager::instance()) stages->NextStage(true);
}

// Checks once per frame, starting one frame after the call, with no time limit. Ads are
// initialised after the config step, and the routine then ends.
Routine GameManager::OnInitialized_MarloKit() {
    Log::Info("OnInitialized_MarloKit OnInitialized_MarloKit AA");
    for (;;) {
        co_await NextFrame();
        if (!MarloKit::IsInitialized()) continue;
        Log::Info("OnInitialized_MarloKit OnInitialized_MarloKit BB");
        // The kit's remote values are there now; the layouts of the results read them.
        if (UserDataManager* user = UserDataManager::instance(); user && !user->PlayerConfigRead()) user->SetPlayerConfig();
        if (AppLovinManager* ads = AppLovinManager::instance()) ads->InitializeAds();
        co_return;
    }
}

Routine GameManager::SetInAppProductLater() {
    co_await WaitForSeconds(2.5f);
    // The lobby may not exist when the wait is over, in which case nothing is set.
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->SetInAppProduct();
}

void GameManager::Vibrate() {
    UserDataManager* user = UserDataManager::instance();
    if (!user || user->vibration == 0) return;
    float t = Time::realtimeSinceStartup();
    // Calls inside the interval are dropped and don't move the stored time, so a steady stream of
    // them still vibrates once per interval. Real time is used, so a paused or slowed game doesn't
    // stretch it.
    if (t - m_prevVibrateTIme > VIBRATE_INTERVAL) {
        m_prevVibrateTIme = t;
        Haptics::MediumImpact();
    }
}

void GameManager::Launcher(float z) {
    StageManager* sm = StageManager::instance();
    Player* p = GetPlayer();
    // Both counts must be above zero and a player must exist. A missile is used up only when
    // LaunchJoystick reports success, so a refused launch costs nothing.
    if (sm->LaunchMissileCount() > 0 && sm->MissileCount() > 0 && p)
        if (p->LaunchJoystick(z)) sm->UseMissile();
}

Routine GameManager::DelayRoutine(float time, std::function<void()> action) {
    co_await WaitForSeconds(time);
    if (action) action();
}

// Runs the action once after the given game time. The returned handle lets the caller cancel it
// before then.
Coroutine GameManager::Delay(float time, std::function<void()> action) { return StartCoroutine(DelayRoutine(time, std::move(action))); }
