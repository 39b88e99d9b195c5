#include "engine/ui/UiModule.h"

namespace UiModule {
void RegisterTypes() {}
bool Init(const EngineOptions&) { return true; }
void Shutdown() {}
} // namespace UiModule
