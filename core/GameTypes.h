#pragma once
// Registers every game component type and enum with the type registry, so the scene and
// stage files can name them. Each subsystem keeps its own list (core, world, data, meta).
void RegisterGameTypes();
void RegisterCoreTypes();
void RegisterWorldTypes();
void RegisterDataTypes();
void RegisterMetaTypes();
