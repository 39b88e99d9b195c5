#pragma once
// The mixer behind the audio components: open or not, channels and who owns them.
// Internal to the audio module; nothing here fails when there is no sound card, it only
// stays silent.
//
// A channel is lent to one play of one source (identified by a ticket); a later play that
// reuses the channel gets a new ticket, so a source that stops late never cuts someone
// else's sound.
struct Mix_Chunk;

class AudioDevice {
public:
    // Opens the default device (or the dummy one when `dummy`); false, logged once, when it
    // cannot open.
    static bool Open(bool dummy);
    static void Close();
    static bool isOpen();

    // A channel playing the chunk, or -1 (silent: no device, no chunk, or every channel
    // busy). `ticket` receives the play's ticket.
    static int Play(Mix_Chunk* chunk, bool loop, float volume, unsigned& ticket);
    static void Halt(int channel, unsigned ticket);
    static void Pause(int channel, unsigned ticket);
    static void Resume(int channel, unsigned ticket);
    // The play's own volume in 0..1; the listener volume is applied on top.
    static void SetVolume(int channel, unsigned ticket, float volume);
    // Re-applies the listener volume to every channel and the music.
    static void ApplyListenerVolume();
    static bool Owns(int channel, unsigned ticket);

    static constexpr int kChannels = 32;
};
