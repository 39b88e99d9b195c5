// Audio: clip lengths from WAV files, and AudioSource.isPlaying following the clip's length
// the same way with a (dummy) device open and with no device at all.
#include "engine/EngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A 16-bit mono WAV of `samples` samples at `rate`.
void WriteWav(const fs::path& path, int rate, int samples) {
    // Copies the value's bytes as they lie in memory, which gives the little-endian fields of a
    // WAV file on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    fs::create_directories(path.parent_path());
    std::ofstream o(path, std::ios::binary);
    uint32_t data = static_cast<uint32_t>(samples) * 2;
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36. Half.wav has 11025 samples, so 22050 data bytes
    // and a size of 22086.
    u32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1); // PCM
    u16(o, 1); // mono
    u32(o, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample. One channel of 16 bits
    // makes 2 bytes per frame, so 22050 Hz gives 44100 bytes per second.
    u32(o, static_cast<uint32_t>(rate) * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, data);
    // A sawtooth from 0 to 14700 that repeats every 50 samples, so the data is not plain silence.
    for (int i = 0; i < samples; ++i) u16(o, static_cast<uint16_t>((i % 50) * 300));
}

enum class Device { Open, None };
// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// in failure messages.
void PrintTo(Device d, std::ostream* os) { *os << (d == Device::Open ? "a dummy device" : "no device"); }

// Runs each test twice, with a dummy device and with none, and expects the same timing from both.
// It writes a clip of half a second, 30 frames, into a folder that serves as the resource root.
class AudioFixture : public ::testing::TestWithParam<Device> {
protected:
    static void SetUpTestSuite() { RegisterEngineTypes(); }
    static void TearDownTestSuite() { AudioModule::Shutdown(); }
    void SetUp() override {
        Scene::Current().Clear();
        Time::Reset();
        Time::SetFixedFrameMode(true);
        if (GetParam() == Device::Open) {
            ASSERT_TRUE(AudioDevice::Open(true)) << "SDL's dummy audio driver";
        } else {
            // TearDown leaves the device open, so a run without one first has to close what the
            // run before it opened.
            AudioModule::Shutdown();
        }
        dir = fs::temp_directory_path() / ("fistline-audio-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        WriteWav(dir / "Sound/Half.wav", 22050, 11025); // 0.5 s
        oldRoot = Resources::Root();
        Resources::SetRoot(dir.string());
        // Emptied after the root changes, so a clip cached from another root, or from the previous
        // test with a different device state, is not served again.
        Resources::UnloadUnusedAssets();
        Log::SetCapture(true);
        Log::ClearCaptured();
    }
    void TearDown() override {
        // The scene goes first so that its sources no longer hold clips when unused assets are
        // unloaded. The files are deleted last.
        Scene::Current().Clear();
        Resources::UnloadUnusedAssets();
        Resources::SetRoot(oldRoot);
        Log::SetCapture(false);
        fs::remove_all(dir);
        // The listener volume is global, and the clamping test leaves it at 0.
        AudioListener::SetVolume(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Scene::Current().RunFrame(1.0 / 60.0);
    }
    // Automatic playing is turned off so that playback starts exactly when the test calls Play.
    AudioSource* MakeSource(bool loop) {
        auto* go = GameObject::Create("sound");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->clip = Resources::Load<AudioClip>("Sound/Half");
        return s;
    }
    fs::path dir;
    std::string oldRoot;
};

// The length is samples over rate, 11025 / 22050 = 0.5 s. The playable chunk exists only while a
// device is open, but the length, rate and sample count are known either way.
TEST_P(AudioFixture, ClipLengthComesFromTheFile) {
    auto clip = Resources::Load<AudioClip>("Sound/Half");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->samples, 11025);
    EXPECT_EQ(clip->name, "Half");
    EXPECT_EQ(clip->chunk() != nullptr, GetParam() == Device::Open);
}

// Unlike a tween, a source counts its first frame: 29 frames after Play the time is 29/60 s, and
// frame 30 reaches 0.5 s and ends it.
TEST_P(AudioFixture, IsPlayingForTheClipsLength) {
    AudioSource* s = MakeSource(false);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(29); // 29/60 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29.0f / 60, 1e-4);
    Frames(1); // 0.5 s
    EXPECT_FALSE(s->isPlaying());
    // Game time does not stretch sound.
    s->Play();
    // Sound has to run on unscaled time, so 30 frames end the clip even at scale 0. The scale is
    // set back by hand because this fixture's TearDown does not do it.
    Time::timeScale = 0;
    Frames(30);
    Time::timeScale = 1;
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioFixture, LoopPlaysUntilStopped) {
    AudioSource* s = MakeSource(true);
    s->Play();
    Frames(100);
    EXPECT_TRUE(s->isPlaying());
    // 100 frames are about 1.667 s. Three full passes take 1.5 s, which leaves the playhead about
    // 0.167 s into the fourth.
    EXPECT_NEAR(s->time(), 100.0f / 60 - 1.5f, 1e-3); // the fourth pass
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

// The 15 frames before the pause and the 15 after it add up to the clip's 30. The 60 paused frames
// must count for nothing, and a paused source reports that it is not playing.
TEST_P(AudioFixture, PauseHoldsThePlayhead) {
    AudioSource* s = MakeSource(false);
    s->Play();
    Frames(15);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(60);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frames(14);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioFixture, PlayOnAwakeAndDeactivationStops) {
    auto* go = GameObject::Create("bgm");
    // Deactivated before the source is added, so that playing on awake waits until the clip and
    // the loop flag are set. The second activation below shows that it starts again each time, not
    // just the first.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Resources::Load<AudioClip>("Sound/Half");
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true); // playOnAwake is on by default
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->volume = 0.5f;
    s->mute = true;
    go->SetActive(true);
    Frames(2); // volume changes reach the channel without trouble
    EXPECT_TRUE(s->isPlaying());
}

TEST_P(AudioFixture, BadFilesAreLoggedByName) {
    // The text begins with the right tag but has no valid header after it. Loading must give null
    // and log the path with its extension, though the caller passed none.
    std::ofstream(dir / "Sound/Broken.wav") << "RIFF nonsense";
    EXPECT_FALSE(Resources::Load<AudioClip>("Sound/Broken"));
    EXPECT_TRUE(Log::CapturedContains("Sound/Broken.wav: not a readable WAV file"));
    auto* go = GameObject::Create("x");
    auto* s = go->AddComponent<AudioSource>();
    s->Play(); // no clip: nothing, quietly
    EXPECT_FALSE(s->isPlaying());
}

TEST_P(AudioFixture, ListenerVolumeIsClamped) {
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0);
    AudioSource* s = MakeSource(false);
    s->Play(); // silent, still timed
    EXPECT_TRUE(s->isPlaying());
}

// The lambda supplies the suffix of each test's name, which must be unique and may not contain
// spaces, so the PrintTo texts would not do.
INSTANTIATE_TEST_SUITE_P(Audio, AudioFixture, ::testing::Values(Device::Open, Device::None),
                         [](const ::testing::TestParamInfo<Device>& i) { return i.param == Device::Open ? "DummyDevice" : "NoDevice"; });

// Only a windowed run with sound opens a device: headless runs and --mute open none (the
// dummy driver's mixing thread alone costs a headless start tens of milliseconds to close).
TEST(AudioModuleDevice, OnlyAWindowedRunWithSoundOpensOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1); // the windowed case opens SDL's dummy device here
    struct Case {
        bool headless, audio, opens;
    } cases[] = {{true, true, false}, {true, false, false}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        // Closes whatever device the previous case or an earlier test left open, so that isOpen
        // tells only what this Init did. Init returns true in every case, also when it opens
        // nothing.
        AudioModule::Shutdown();
        EngineOptions o;
        o.headless = c.headless;
        o.audio = c.audio;
        EXPECT_TRUE(AudioModule::Init(o));
        EXPECT_EQ(AudioDevice::isOpen(), c.opens) << "headless " << c.headless << ", audio " << c.audio;
    }
    AudioModule::Shutdown();
}

// Loads the real sounds from the default root instead of a temporary folder. Each must be 22050 Hz
// mono and last between 0.05 and 10 seconds, which catches a missing, empty or wrongly converted
// file.
TEST(AudioShippedSounds, EveryGameSoundLoads) {
    RegisterEngineTypes();
    std::string old = Resources::Root();
    Resources::SetRoot(Resources::DefaultRoot());
    for (const char* name : {"Button", "DieEnemy", "WeaponDrill", "Win", "Fail", "Rolling", "Punch", "Explosion", "BGM"}) {
        auto clip = Resources::Load<AudioClip>(std::string("Sound/") + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->frequency, 22050) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        EXPECT_GT(clip->length, 0.05f) << name;
        EXPECT_LT(clip->length, 10.0f) << name;
    }
    Resources::UnloadUnusedAssets();
    Resources::SetRoot(old);
}

} // namespace
