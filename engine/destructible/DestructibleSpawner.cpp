#include "engine/destructible/DestructibleSpawner.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

void DestructibleSpawner::Reflect(TypeBuilder<DestructibleSpawner>& t) {
    t.Field("prefab", &DestructibleSpawner::prefab);
    t.Method("Spawn", &DestructibleSpawner::SpawnFromEvent);
}

GameObject* DestructibleSpawner::Spawn() {
    if (!prefab) {
        Log::Errorf("DestructibleSpawner on '{}': no prefab to spawn", gameObject()->Path());
        return nullptr;
    }
    const Transform* t = transform();
    return Prefab::Instantiate(prefab, t->position(), t->rotation(), t->parent());
}
