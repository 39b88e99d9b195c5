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

// Headless runs and runs without sound use SDL's dummy driver: the mixer runs and keeps
// time, nothing is heard. A machine without a sound card runs silent.
bool Init(const EngineOptions& options) {
    AudioDevice::Open(options.headless || !options.audio);
    return true;
}

void Shutdown() { AudioDevice::Close(); }
} // namespace AudioModule
