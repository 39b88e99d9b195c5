// JSON files are read by the engine's own readers: prefabs and stage files, the start scene,
// animation clips, materials, meshes and input scripts (which a player may write by hand).
// Any bytes must be read or refused with errors, never crash: each reader gets the input.
#include "core/GameTypes.h"
#include "engine/Engine.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/InputScript.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/PValue.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string g_file; // the input as a file, for the readers that take one

void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetConsoleLevel(LogType::Exception); // errors are the expected answer; keep quiet
    EngineOptions o;
    o.headless = true;
    o.audio = false;
    if (!Engine::Init(o)) std::abort();
    RegisterGameTypes();
    const char* dir = std::getenv("TMPDIR");
    g_file = std::string(dir && *dir ? dir : "/tmp") + "/fistline-fuzz-json-" + std::to_string(getpid()) + ".json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The objects a check builds and throws away are freed at the end of a frame, and the
    // assets they loaded when nothing holds them: a frame now and then, as the game has.
    static unsigned inputs = 0;
    if (++inputs % 64 == 0) {
        Scene::Current().RunFrame(1.0 / 60.0);
        Resources::UnloadUnusedAssets();
    }

    std::vector<InputScriptEntry> entries;
    std::vector<std::string> errors;
    if (!InputScript::Parse(text, "fuzz.json", entries, errors)) Check(!errors.empty() && entries.empty());
    for (const InputScriptEntry& e : entries)
        for (size_t i = 0, n = e.StepCount(); i < n && i < 64; ++i) e.StepAt(i);
    InputRecordingInfo info;
    errors.clear();
    InputScript::ReadRecordingInfo(text, "fuzz.json", info, errors);

    PrefabAsset asset;
    asset.path = "Fuzz/Input";
    std::string err;
    if (!PValue::ParseJson(text, asset.root, err)) {
        Check(!err.empty());
        return 0;
    }
    asset.root.ToJson();
    errors.clear();
    Prefab::Check(asset, errors);
    errors.clear();
    AnimationClip::FromValue(asset.root, "Fuzz/Clip", errors);

    if (std::FILE* f = std::fopen(g_file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
        Material::LoadResource(g_file, "Fuzz/Material");
        Mesh::LoadResource(g_file, "Fuzz/Mesh");
    }
    return 0;
}
