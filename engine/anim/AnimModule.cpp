/*
 * Hooks the anim module into the engine: RegisterTypes makes its enums, clip loader and components
 * known by name, Init touches the shared AnimationSystem, and Shutdown kills the running tweens.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Transition.h"
#include "engine/anim/Tween.h"
#include "engine/resources/TypeRegistry.h"

namespace AnimModule {
void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    Ease::RegisterEnum();
    AnimationClip::RegisterLoader();
    r.AddEnum<AnimatorUpdateMode>("AnimatorUpdateMode", {{"Normal", 0}, {"UnscaledTime", 2}});
    r.Add<Animator>("Animator", &Animator::Reflect).Base<Behaviour>();
    r.Add<Animation>("Animation", &Animation::Reflect).Base<Behaviour>();
    r.Add<Transition>("Transition", &Transition::Reflect).Base<Behaviour>();
}

// The options are ignored, and the result is true in every case.
bool Init(const EngineOptions&) {
    AnimationSystem::Instance();
    return true;
}

void Shutdown() { Tween::KillAll(); }
} // namespace AnimModule
