/*
 * Registers the core components with the type registry, pairing each name with the class's Reflect
 * function, which lists its fields, and with its direct base class.
 */
#include "core/AspectUtility.h"
#include "core/CameraShake.h"
#include "core/CameraZoomInOut.h"
#include "core/Stage.h"
#include "core/UIPlay.h"
#include "core/GameManager.h"
#include "core/LaunchJoystick.h"
#include "core/GameTypes.h"
#include "core/LoadingManager.h"
#include "core/ModeManager.h"
#include "core/ResourceManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UINotices.h"

// A component added to this group needs its own line here as well as a Reflect function. The
// template argument, the name and the Reflect pointer on a line must all refer to the same class.
void RegisterCoreTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<LoadingManager>("LoadingManager", &LoadingManager::Reflect).Base<Behaviour>();
    r.Add<GameManager>("GameManager", &GameManager::Reflect).Base<Behaviour>();
    r.Add<ModeManager>("ModeManager", &ModeManager::Reflect).Base<Behaviour>();
    r.Add<StageManager>("StageManager", &StageManager::Reflect).Base<Behaviour>();
    r.Add<UIManager>("UIManager", &UIManager::Reflect).Base<Behaviour>();
    r.Add<CameraZoomInOut>("CameraZoomInOut", &CameraZoomInOut::Reflect).Base<Behaviour>();
    r.Add<Stage>("Stage", &Stage::Reflect).Base<Behaviour>();
    r.Add<UIPlay>("UIPlay", &UIPlay::Reflect).Base<Behaviour>();
    // LaunchJoystick is registered under Joystick, unlike its neighbours, which name Behaviour as
    // their base.
    r.Add<LaunchJoystick>("LaunchJoystick", &LaunchJoystick::Reflect).Base<Joystick>();
    r.Add<CameraShake>("CameraShake", &CameraShake::Reflect).Base<Behaviour>();
    r.Add<AspectUtility>("AspectUtility", &AspectUtility::Reflect).Base<Behaviour>();
    r.Add<ResourceManager>("ResourceManager", &ResourceManager::Reflect).Base<Behaviour>();
    r.Add<UINotices>("UINotices", &UINotices::Reflect).Base<Behaviour>();
}
