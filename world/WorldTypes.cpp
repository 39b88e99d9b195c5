#include "core/GameTypes.h"
#include "world/BackgroundScroll.h"
#include "world/DestroyTime.h"
#include "world/EffectManager.h"

void RegisterWorldTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<EffectManager>("EffectManager", &EffectManager::Reflect).Base<Behaviour>();
    r.Add<DestroyTime>("DestroyTime", &DestroyTime::Reflect).Base<Behaviour>();
    r.Add<BackgroundScroll>("BackgroundScroll", &BackgroundScroll::Reflect).Base<Behaviour>();
}
