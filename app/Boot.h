#pragma once
// Start and stop of the game: data folder, log, settings store, services, engine, the
// game's types and the start scene. The app and the game tests both go through here.
#include "app/GameOptions.h"

class Boot {
public:
    // False (with a log line) when something the game cannot run without is missing.
    static bool Start(const GameOptions& options);
    static void Stop();
    // Back to a clean process state between in-process runs (tests): the scene is emptied,
    // singletons and clocks reset; the engine stays initialised.
    static void ResetForNextRun();
};
