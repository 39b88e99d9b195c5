// monkey [--seed N] [--events N] [--help-chance P] [--plans DIR] [--] GAME OPTIONS
//
// Runs the game with the Monkey at the controls until it has sent its events, recording the
// run (--record, by default monkey-SEED.json in the working folder) so that any failure
// replays with `fistline --input FILE`. Meant for the sanitizer build (tools/monkey/README.md).
#include "Monkey.h"

#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    Monkey::Settings s;
    s.plansDir = FISTLINE_PLANS_DIR;
    std::vector<std::string> game{argv[0]};
    bool recording = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "monkey: %s wants a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seed") s.seed = static_cast<uint32_t>(std::stoul(value()));
        else if (a == "--events") s.events = std::stoll(value());
        else if (a == "--help-chance") s.helpChance = std::stod(value());
        else if (a == "--plans") s.plansDir = value();
        else if (a == "--") continue;
        else {
            if (a == "--record" || a.rfind("--record=", 0) == 0) recording = true;
            game.push_back(a);
        }
    }
    if (!recording) {
        game.push_back("--record");
        game.push_back("monkey-" + std::to_string(s.seed) + ".json");
    }
    std::vector<char*> args;
    for (std::string& a : game) args.push_back(a.data());
    Monkey monkey(s);
    const int rc = RunCommandLine(static_cast<int>(args.size()), args.data(), [&] { return monkey.BeforeFrame(); });
    const Monkey::Stats& st = monkey.stats();
    std::printf("monkey: seed %u: %lld events in %lld frames (%lld taps, %lld on buttons, %lld launches, %lld drags, %lld with several fingers, "
                "%lld points off the screen, %lld cancelled, %lld back keys; %lld quit presses avoided); "
                "%zu buttons pressed of %zu seen; %lld stages played by plan (%lld frames); %zu screens\n",
                s.seed, st.events, st.frames, st.taps, st.buttonTaps, st.launches, st.drags, st.multiFinger, st.offScreen, st.cancels,
                st.backKeys, st.quitAvoided, st.buttonsPressed.size(), st.buttonsSeen.size(), st.stagesHelped, st.helpedFrames,
                st.screens.size());
    for (const auto& [screen, frames] : st.screens) std::printf("  %s: %lld frames\n", screen.c_str(), frames * 30);
    if (rc != 0) std::printf("monkey: the game ended with status %d\n", rc);
    return rc;
}
