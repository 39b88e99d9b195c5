#pragma once
// Registers every engine component type, enum and asset loader with the type registry and
// the resource loader. Called once at start-up (the app, tests and tools), before any file
// is loaded. Safe to call again.
void RegisterEngineTypes();
