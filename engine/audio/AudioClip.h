#pragma once
// A sound asset: a WAV file under assets/ ("@Sound/Button" names assets/Sound/Button.wav).
// The length is known from the file whether or not a sound device is open, so game logic
// that waits for a clip behaves the same in silent runs. The mixer's copy of the samples
// is made while a device is open (on load, or on first play after the device opened).
#include <memory>
#include <string>

struct Mix_Chunk;

class AudioClip {
public:
    AudioClip();
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;       // file name without folder and extension
    std::string path;       // resource path, for messages
    std::string file;       // where it was read from
    float length = 0;       // seconds
    int frequency = 0;      // samples per second in the file
    int channels = 0;
    int samples = 0;        // per channel

    // The mixer's copy, or null when no device is open or the mixer cannot read the file.
    Mix_Chunk* chunk();

    // A clip from a WAV file; null (logged, naming the file) when it is not a readable WAV.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, const std::string& resourcePath);
    static void RegisterLoader();
    // The device is closing: every clip drops its mixer copy.
    static void ReleaseAllChunks();

private:
    Mix_Chunk* chunk_ = nullptr;
    bool chunkFailed_ = false;
};
