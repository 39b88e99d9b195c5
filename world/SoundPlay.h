#pragma once
// One pooled audio player (the resource "Prefab/AudioSource": an AudioSource and this).
// Play sets the clip and volume of a SoundData and starts it; a one-shot (`autoStop`)
// hands itself back to the sound manager when the clip has played out.
#include "world/SoundData.h"

#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;

class SoundPlay : public Behaviour {
public:
    SoundData soundData;
    Ref<AudioSource> audioSource;

    ::SoundType SoundType() const { return soundData.soundType; }
    void Play(const SoundData& data);

    static void Reflect(TypeBuilder<SoundPlay>& t);

private:
    Routine ReleaseAfter(float seconds);
};
