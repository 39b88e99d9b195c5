#pragma once
// Plays a clip on the object.
//
//   { "type": "AudioSource", "clip": "@Sound/Button", "volume": 1, "loop": false,
//     "playOnAwake": true, "mute": false }
//
// Contracts:
// - isPlaying is true from Play() until the clip's length has passed in real time (for
//   ever when looping), whether or not sound is coming out: a silent run reports the same.
//   Time scale does not slow sound. Paused sources are not playing.
// - Play() starts the clip from its beginning (also after Pause: use UnPause to resume).
// - playOnAwake plays each time the source becomes active and enabled; disabling the source
//   or its object stops it.
// - volume and mute may change while playing; the listener volume scales every source.
// - PlayOneShot plays another clip on top, untracked by isPlaying, and is not stopped by Stop.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

#include <memory>

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale = 1);
    bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(TypeBuilder<AudioSource>& t);

private:
    double Elapsed() const;
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;   // real time of the start (moved on by pauses)
    double pausedAt_ = 0;
    float playLength_ = 0;   // of the clip that was started
    bool playLoop_ = false;
    int channel_ = -1;
    unsigned ticket_ = 0;
    float appliedVolume_ = -1;
};
