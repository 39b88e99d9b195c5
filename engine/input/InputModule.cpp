#include "engine/input/InputModule.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace InputModule {
// Input has no components: the game reads the static Input view.
void RegisterTypes() {}

bool Init(const EngineOptions&) {
    InputSystem::EnsureRegistered();
    return true;
}

void Shutdown() { Input::Reset(); }
} // namespace InputModule
