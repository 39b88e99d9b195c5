/*
 * Takes the game from parsed options to a loaded start scene, and back down again. Start runs its
 * steps in order and returns false at the first one that fails, leaving what was already opened
 * for Stop to close. Later steps lean on earlier ones: the log file and settings store need the
 * data folder, and the scene comes last. ResetForNextRun sits between two runs in one process and
 * leaves the engine, log and settings store open.
 */
#include "app/Boot.h"

#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "services/Services.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

std::string DefaultDataDir() {
    // A variable set to empty text counts as unset. XDG_DATA_HOME=/data gives /data/fistline; with
    // neither variable set, the folder is relative to the current directory.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/fistline";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/fistline";
    return "fistline-data";
}

namespace {
// The folder given, else the first place that holds the game's assets; false (with a
// message that says where it looked) when there is none.
bool UseAssets(const std::string& given) {
    // A folder named by the caller is final: when it holds no assets the start fails instead of
    // searching elsewhere.
    if (!given.empty()) {
        if (!Resources::HoldsAssets(given)) {
            Log::Errorf("--assets '{}': no game assets there (it has no Scene folder)", given);
            return false;
        }
        Resources::SetRoot(given);
    } else if (const char* env = std::getenv("FISTLINE_ASSETS"); env && *env && !Resources::HoldsAssets(env)) {
        Log::Errorf("FISTLINE_ASSETS '{}': no game assets there (it has no Scene folder)", env);
        return false;
    } else {
        std::vector<std::string> tried = Resources::RootCandidates();
        std::string found;
        if (!Resources::FindRoot(tried, found)) {
            std::string places;
            for (const std::string& t : tried) places += "\n  " + t;
            Log::Errorf("The game's assets were not found; looked in:{}\nGive their folder with --assets DIR or "
                        "$FISTLINE_ASSETS.",
                        places);
            return false;
        }
        Resources::SetRoot(found);
    }
    Log::Infof("fistline assets from {}", Resources::Root());
    return true;
}
} // namespace

bool Boot::Start(const GameOptions& o) {
    std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // create_directories also returns false for a folder that already exists, so only the error
    // code tells a failure.
    if (ec) {
        Log::Errorf("Cannot create the data folder '{}': {}", dataDir, ec.message());
        return false;
    }
    Application::persistentDataPath = dataDir;
    LogType level = LogType::Info;
    if (Log::ParseLevel(o.logLevel, level)) Log::SetConsoleLevel(level);
    Log::OpenFile(dataDir + "/fistline.log");
    Log::Infof("fistline starting; data folder {}", dataDir);

    // Without a given seed the generator is left alone, and a recording notes Random::kDefaultSeed
    // instead.
    if (o.seedGiven) Random::InitState(o.seed);
    if (!UseAssets(o.assetsDir)) return false;
    Application::dataPath = Resources::Root();
    if (o.fixedDt || o.engine.headless) Time::SetFixedFrameMode(true);

    SettingsStore::Main().Open(dataDir + "/settings.db");

    if (!Engine::Init(o.engine)) {
        Log::Error("The display could not be opened");
        return false;
    }
    RegisterGameTypes();
    // The recording counts frames from here, as the script does: a recording replays on the
    // frames it was made on.
    if (!o.recordFile.empty() &&
        !InputRecorder::Start(o.recordFile, o.seedGiven ? o.seed : Random::kDefaultSeed, o.recordOptions))
        return false;
    if (!o.inputFile.empty() && !Input::LoadScript(o.inputFile)) return false;
    Services::Configure(o.services);
    if (!Prefab::LoadScene(o.scene)) return false;
    return true;
}

// RunGame calls this after a failed Start too, so each step may meet a part that never started.
// The log closes last to catch the final message.
void Boot::Stop() {
    InputRecorder::Stop();
    Engine::Shutdown();
    SettingsStore::Main().Close();
    Log::Info("fistline stopped");
    Log::CloseFile();
}

void Boot::ResetForNextRun() {
    // Emptied before UnloadUnusedAssets, so that assets held only by scene objects can go.
    Scene::Current().Clear();
    Scene::quitting = false;
    Application::ResetQuit();
    Application::ResetFatalError();
    Time::Reset();
    Resources::UnloadUnusedAssets();
    // Fingers still down and queued events belong to the last run.
    Input::Reset();
    UiModule::Reset();
}
