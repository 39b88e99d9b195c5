/*
 * Keeps the state of a play by the clock and treats the mixer channel as an optional extra. Play
 * notes the start time and the clip's length, and isPlaying, time and Update all work from the
 * time elapsed since then, so they give the same answers when the channel is -1. Update must run
 * each frame to end a finished play and to pass on changes of volume or mute.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace {
// Sound runs on the wall clock (simulated frame by frame in fixed-frame runs), not on game
// time: pausing the game does not stretch a sound.
double Now() { return Time::RealtimeSinceStartupDouble(); }
// Slack in seconds, so a clock that rounds to just under the clip's length still counts as the
// end. isPlaying and Update share it and so agree on that moment.
constexpr double kEps = 1e-6;
} // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
    Stop();
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    startedAt_ = Now();
    // Length and looping are copied, so changing clip or loop during a play does not move its end.
    playLength_ = clip->length;
    playLoop_ = loop;
    appliedVolume_ = mute ? 0.0f : volume;
    channel_ = AudioDevice::Play(clip->chunk(), loop, appliedVolume_, ticket_);
}

void AudioSource::Stop() {
    AudioDevice::Halt(channel_, ticket_);
    channel_ = -1;
    ticket_ = 0;
    playing_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Now();
    AudioDevice::Pause(channel_, ticket_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Moving the start forward hides the pause: started at 10, paused at 12 and resumed at 15, the
    // start becomes 13 and the elapsed time is still 2.
    startedAt_ += Now() - pausedAt_;
    AudioDevice::Resume(channel_, ticket_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& other, float volumeScale) {
    if (!other || mute) return;
    unsigned ticket = 0;
    AudioDevice::Play(other->chunk(), false, volume * volumeScale, ticket);
}

double AudioSource::Elapsed() const { return (paused_ ? pausedAt_ : Now()) - startedAt_; }

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    return playLoop_ || Elapsed() < playLength_ - kEps;
}

float AudioSource::time() const {
    if (!playing_ || playLength_ <= 0) return 0;
    double e = Elapsed();
    // A loop wraps: 5 seconds into a 2-second clip reads as 1. The length check above keeps fmod
    // from dividing by zero.
    if (playLoop_) return static_cast<float>(std::fmod(e, static_cast<double>(playLength_)));
    return static_cast<float>(std::min(e, static_cast<double>(playLength_)));
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    if (!playing_) return;
    if (!playLoop_ && !paused_ && Elapsed() >= playLength_ - kEps) {
        // Over: give the channel back (the mixer has finished with it, or is about to).
        playing_ = false;
        channel_ = -1;
        ticket_ = 0;
        return;
    }
    float want = mute ? 0.0f : volume;
    if (want != appliedVolume_) {
        appliedVolume_ = want;
        AudioDevice::SetVolume(channel_, ticket_, want);
    }
}
