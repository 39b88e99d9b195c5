#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/TypeRegistry.h"

namespace AudioModule {
void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    AudioClip::RegisterLoader();
    r.Add<AudioSource>("AudioSource", &AudioSource::Reflect).Base<Behaviour>();
    r.Add<AudioListener>("AudioListener", &AudioListener::Reflect).Base<Behaviour>();
}

// Headless and muted runs open no audio device at all: even SDL's dummy driver starts a
// mixing thread, and closing it waits for that thread (half of a headless start). Sources
// keep time from their clips' lengths either way, so the game behaves the same. A machine
// without a sound card runs silent.
bool Init(const EngineOptions& options) {
    if (options.headless || !options.audio) return true;
    AudioDevice::Open(false);
    return true;
}

void Shutdown() { AudioDevice::Close(); }
} // namespace AudioModule
