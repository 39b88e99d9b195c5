#pragma once
#include <functional>

// Parses the command line and runs what it asks for; returns the process exit code.
// `beforeFrame`, when given, runs before every frame of the game: the tools that play it
// (the kill test, the monkey) inject their touches there; it ends the run by returning false.
int RunCommandLine(int argc, char** argv, const std::function<bool()>& beforeFrame = {});
