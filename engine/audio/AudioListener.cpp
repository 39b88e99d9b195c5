/*
 * Keeps the process-wide volume; a new value is stored before AudioDevice is told, because the
 * device reads it back through volume().
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/resources/TypeRegistry.h"

#include <algorithm>

namespace {
float g_volume = 1.0f;
}

float AudioListener::volume() { return g_volume; }

void AudioListener::SetVolume(float v) {
    g_volume = std::clamp(v, 0.0f, 1.0f);
    AudioDevice::ApplyListenerVolume();
}

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}
