#pragma once
// The real game booted once per benchmark process (headless, fixed frames, a fresh data
// folder), with the helpers the stage benchmarks share: load a stage of mode 1 as a player
// meets it, keep a fist in flight, time a run of frames.
#include "bench/BenchBoot.h"

namespace gamebench {

using benchboot::StepUntil;

// False when the game did not boot; later calls answer the first result.
bool Boot();
// Stage `stageNo` of mode 1 through the stage manager's own load, until play begins, the
// player stands ready and the loading screen has gone.
bool LoadStage(int stageNo);
// The stage of mode 1 with the most rigid bodies (found once), and that count.
int HeaviestStage();
int HeaviestStageBodies();
// A launch when no fist is out; a fresh load of `stageNo` first when the launches are used up
// or the stage is over. True when a fist is in flight afterwards.
bool KeepFlying(int stageNo);
// The stage as a player meets it: a fresh load of `stageNo` and its first launch, one frame
// into the flight. True when the fist is in flight.
bool FreshFlight(int stageNo);
bool FistInFlight();

} // namespace gamebench
