/*
 * Instantiates the configured prefab at the spawner's own place, for callers in code and for
 * events that call it by name.
 */
#include "engine/destructible/DestructibleSpawner.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

void DestructibleSpawner::Reflect(TypeBuilder<DestructibleSpawner>& t) {
    t.Field("spawnObject", &DestructibleSpawner::spawnObject);
    // Bound to the wrapper that drops the new object, so the registered method has no result.
    t.Method("Spawn", &DestructibleSpawner::SpawnFromEvent);
}

GameObject* DestructibleSpawner::Spawn() {
    if (!spawnObject) {
        Log::Errorf("DestructibleSpawner on '{}': nothing to spawn (spawnObject is not set)", gameObject()->Path());
        return nullptr;
    }
    const Transform* t = transform();
    return Prefab::Instantiate(spawnObject, t->position(), t->rotation(), t->parent());
}
