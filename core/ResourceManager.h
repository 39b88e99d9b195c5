#pragma once
// Face textures per expression and the arm-line materials of the characters.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"

class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    static void Reflect(TypeBuilder<ResourceManager>&) {}
};
