/*
 * Plays one SoundData on this object's audio source and, for a one-shot, returns the player to
 * SoundManager after the clip's length.
 */
#include "world/SoundPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "world/SoundManager.h"

void SoundPlay::Reflect(TypeBuilder<SoundPlay>& t) { t.Field("audioSource", &SoundPlay::audioSource); }

void SoundPlay::Play(const SoundData& data) {
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    AudioSource* source = audioSource.get();
    if (!source) return;
    // The copy also keeps the sound type, by which ReleaseSound finds the list to return to.
    soundData = data;
    // A player from the pool is inactive and has to be woken before it can sound or run the
    // coroutine.
    gameObject()->SetActive(true);
    source->clip = data.audioClip;
    source->volume = data.volume;
    source->Play();
    if (data.autoStop) StartCoroutine(ReleaseAfter(data.audioClip ? data.audioClip->length : 0.0f));
}

// Sound runs in real time (the time scale does not slow it), so the wait does too.
Routine SoundPlay::ReleaseAfter(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    // The manager may be gone by the time the wait ends.
    if (SoundManager::IsInstance())
        if (SoundManager* manager = SoundManager::instance()) manager->ReleaseSound(this);
}
