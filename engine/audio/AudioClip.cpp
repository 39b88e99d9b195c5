#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <set>

namespace {
std::set<AudioClip*>& LiveClips() {
    static auto* clips = new std::set<AudioClip*>();
    return *clips;
}
} // namespace

AudioClip::AudioClip() { LiveClips().insert(this); }

AudioClip::~AudioClip() {
    LiveClips().erase(this);
    if (chunk_) Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || chunkFailed_ || !AudioDevice::isOpen() || file.empty()) return chunk_;
    chunk_ = Mix_LoadWAV(file.c_str());
    if (!chunk_) {
        chunkFailed_ = true;
        Log::Errorf("{}: the mixer cannot read it: {}", file, Mix_GetError());
    }
    return chunk_;
}

void AudioClip::ReleaseAllChunks() {
    for (AudioClip* c : LiveClips()) {
        if (c->chunk_) Mix_FreeChunk(c->chunk_);
        c->chunk_ = nullptr;
        c->chunkFailed_ = false;
    }
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, const std::string& resourcePath) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // SDL reads the header and samples without an audio device, so silent runs know lengths.
    if (!SDL_LoadWAV(file.c_str(), &wav, &buffer, &bytes)) {
        Log::Errorf("{}: not a readable WAV file: {}", file, SDL_GetError());
        return nullptr;
    }
    SDL_FreeWAV(buffer);
    int bytesPerSample = SDL_AUDIO_BITSIZE(wav.format) / 8;
    if (wav.freq <= 0 || wav.channels == 0 || bytesPerSample <= 0) {
        Log::Errorf("{}: WAV file with an unusable format", file);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->path = resourcePath;
    size_t slash = resourcePath.rfind('/');
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
    clip->frequency = wav.freq;
    clip->channels = wav.channels;
    clip->samples = static_cast<int>(bytes / static_cast<Uint32>(bytesPerSample * wav.channels));
    clip->length = static_cast<float>(static_cast<double>(clip->samples) / wav.freq);
    clip->chunk(); // the mixer's copy now when a device is open, so the first play does not stall
    return clip;
}

void AudioClip::RegisterLoader() {
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& file, const std::string& path) {
        return LoadFile(file, path);
    });
}
