#include "core/GameTypes.h"
#include "world/EffectManager.h"

void RegisterWorldTypes() {
    auto& r = TypeRegistry::Get();
    r.Add<EffectManager>("EffectManager", &EffectManager::Reflect).Base<Behaviour>();
}
