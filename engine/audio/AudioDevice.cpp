/*
 * Wraps SDL_mixer as a fixed set of channels, each lent out by ticket. Open starts the mixer with
 * an empty ticket table; Play finds a free channel, notes the new ticket and volume there and
 * gives the caller both the channel and the ticket. Later calls must present that pair and do
 * nothing once it no longer matches. The table keeps each play's own volume unscaled, so a new
 * listener volume can be multiplied in at any time.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace {
struct Channel {
    unsigned ticket = 0;
    float volume = 1;
};
bool g_open = false;
bool g_loggedFailure = false;
unsigned g_nextTicket = 1;
Channel g_channels[AudioDevice::kChannels];

int MixVolume(float v) {
    // Each factor is clamped before they are multiplied: a volume of 0.5 under a listener volume
    // of 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
    float scaled = std::clamp(v, 0.0f, 1.0f) * std::clamp(AudioListener::volume(), 0.0f, 1.0f);
    return static_cast<int>(std::lround(scaled * MIX_MAX_VOLUME));
}

bool Valid(int channel, unsigned ticket) {
    // The range is checked before the table is read because a silent play holds channel -1. Ticket
    // 0 marks an entry that belongs to nobody, so it never matches.
    return g_open && channel >= 0 && channel < AudioDevice::kChannels && ticket != 0 && g_channels[channel].ticket == ticket;
}

void Fail(const char* what) {
    if (!g_loggedFailure) Log::Warningf("Sound is off: {} ({})", what, SDL_GetError());
    g_loggedFailure = true;
}
} // namespace

bool AudioDevice::Open(bool dummy) {
    if (g_open) return true;
    if (dummy) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail("the audio system cannot start");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Fail("no audio device could be opened");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    for (Channel& c : g_channels) c = Channel{};
    g_open = true;
    ApplyListenerVolume();
    return true;
}

void AudioDevice::Close() {
    if (!g_open) return;
    // Channels stop first because the clips are about to drop the samples being played, and the
    // clips drop them while the mixer is still open.
    Mix_HaltChannel(-1);
    AudioClip::ReleaseAllChunks();
    g_open = false;
    for (Channel& c : g_channels) c = Channel{};
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::isOpen() { return g_open; }

int AudioDevice::Play(Mix_Chunk* chunk, bool loop, float volume, unsigned& ticket) {
    ticket = g_nextTicket++;
    if (!g_open || !chunk) return -1;
    // Pick the channel ourselves so its volume is set before the first sample is mixed.
    for (int c = 0; c < kChannels; ++c) {
        if (Mix_Playing(c) || Mix_Paused(c)) continue;
        Mix_Volume(c, MixVolume(volume));
        if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) < 0) return -1;
        g_channels[c] = Channel{ticket, volume};
        return c;
    }
    static bool warned = false;
    if (!warned) Log::Warning("Every sound channel is busy; a sound is dropped");
    warned = true;
    return -1;
}

bool AudioDevice::Owns(int channel, unsigned ticket) { return Valid(channel, ticket); }

void AudioDevice::Halt(int channel, unsigned ticket) {
    if (!Valid(channel, ticket)) return;
    Mix_HaltChannel(channel);
    // With the ticket cleared, a second Halt with the same pair does nothing.
    g_channels[channel].ticket = 0;
}

void AudioDevice::Pause(int channel, unsigned ticket) {
    if (Valid(channel, ticket)) Mix_Pause(channel);
}

void AudioDevice::Resume(int channel, unsigned ticket) {
    if (Valid(channel, ticket)) Mix_Resume(channel);
}

void AudioDevice::SetVolume(int channel, unsigned ticket, float volume) {
    if (!Valid(channel, ticket)) return;
    g_channels[channel].volume = volume;
    Mix_Volume(channel, MixVolume(volume));
}

void AudioDevice::ApplyListenerVolume() {
    if (!g_open) return;
    for (int c = 0; c < kChannels; ++c) Mix_Volume(c, MixVolume(g_channels[c].volume));
    Mix_VolumeMusic(MixVolume(1.0f));
}
