#pragma once
// Makes a configured object on demand: Spawn() creates an instance of `spawnObject` at the
// spawner's position and rotation, beside the spawner's object (under the same parent),
// so it outlives the object that spawned it (a rocket that leaves a piece of ground behind).
#include "engine/scene/Behaviour.h"

#include <memory>

class PrefabAsset;
template <typename C> class TypeBuilder;

class DestructibleSpawner : public Behaviour {
public:
    std::shared_ptr<PrefabAsset> spawnObject; // what Spawn() makes

    // The new object, or none (logged) without a prefab.
    GameObject* Spawn();

    static void Reflect(TypeBuilder<DestructibleSpawner>& t);

private:
    void SpawnFromEvent() { Spawn(); }
};
