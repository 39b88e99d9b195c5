#pragma once
// The real game started for a benchmark: headless, silent, fixed frames, logging only errors,
// over a data folder emptied first; and frames until something holds.
#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/scene/Log.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace benchboot {

inline bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Engine::Frame();
    return done();
}

// False when the game did not start. `adsUnready`: placements whose ad is never ready.
inline bool StartGame(const std::filesystem::path& dataDir, std::vector<std::string> adsUnready = {}) {
    Log::SetConsoleLevel(LogType::Error);
    std::filesystem::remove_all(dataDir);
    GameOptions o;
    o.engine.headless = true;
    o.engine.audio = false;
    o.dataDir = dataDir.string();
    o.services.dataDir = o.dataDir;
    o.services.adsUnready = std::move(adsUnready);
    o.logLevel = "error";
    return Boot::Start(o);
}

} // namespace benchboot
