#pragma once
// One line of the sound manager's list: the clip of a sound type, its volume, and whether
// it is a one-shot whose player goes back to the pool when the clip ends (`autoStop`).
#include "core/GameEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/resources/TypeRegistry.h"

#include <memory>

struct SoundData {
    SoundType soundType = SoundType::None;
    std::shared_ptr<AudioClip> audioClip;
    float volume = 1.0f;
    bool autoStop = false;

    static void Reflect(RecordBuilder<SoundData>& r) {
        r.Field("soundType", &SoundData::soundType);
        r.Field("audioClip", &SoundData::audioClip);
        r.Field("volume", &SoundData::volume);
        r.Field("autoStop", &SoundData::autoStop);
    }
};
