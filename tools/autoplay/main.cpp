// autoplay [--plans DIR] [--player-seed N] [--skip-chance P] [--] GAME OPTIONS
//
// Runs the game (its own command line: --headless, --frames, --record, --data-dir...) with
// the AutoPlayer at the controls. With --record the run replays exactly with
// `fistline --input FILE`.
#include "AutoPlayer.h"

#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    AutoPlayer::Settings s;
    s.plansDir = FISTLINE_PLANS_DIR;
    std::vector<char*> game{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "autoplay: %s wants a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--plans") s.plansDir = value();
        else if (a == "--player-seed") s.seed = static_cast<uint32_t>(std::stoul(value()));
        else if (a == "--skip-chance") s.skipChance = std::stod(value());
        else if (a == "--") {
            for (++i; i < argc; ++i) game.push_back(argv[i]);
        } else game.push_back(argv[i]);
    }
    AutoPlayer player(s);
    std::string error;
    if (!player.Load(error)) {
        std::fprintf(stderr, "autoplay: %s\n", error.c_str());
        return 2;
    }
    int rc = RunCommandLine(static_cast<int>(game.size()), game.data(), [&] { return player.BeforeFrame(); });
    const auto& st = player.stats();
    std::fprintf(stderr, "autoplay: %lld frames, %d stages, %d launches, %d nexts, %d retries, %d skips, %d taps\n", st.frames,
                 st.stages, st.launches, st.nexts, st.retries, st.skips, st.taps);
    return rc;
}
