#pragma once
// Everything the command line decides for one run of the game.
#include "engine/EngineOptions.h"
#include "services/ServiceOptions.h"

#include <string>
#include <vector>

struct GameOptions {
    EngineOptions engine;
    ServiceOptions services;
    long long frames = 0;          // 0: until the window closes
    std::string dataDir;           // the player's folder (settings store, log)
    std::string assetsDir;         // empty: the shipped assets
    unsigned seed = 0;
    bool seedGiven = false;
    bool fixedDt = false;          // fixed 1/60 s frames in a window too
    std::string logLevel = "info";
    std::string inputFile;
    std::string recordFile;                  // --record: the run's touches and keys go here
    std::vector<std::string> recordOptions;  // the command line words a recording keeps
    std::string scene = "Scene/Main";
};

// The default data folder: $XDG_DATA_HOME/fistline, else ~/.local/share/fistline.
std::string DefaultDataDir();
