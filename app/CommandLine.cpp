#include "app/CommandLine.h"

#include "app/Boot.h"
#include "app/SaveCommand.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "services/ServiceConfig.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace {
// Exit status: 0 fine, 1 the game could not start (or a save command failed), 2 a bad
// command line, 3 the game's shipped data is damaged.
constexpr int kExitDamagedData = 3;

// Bounds of the numbers a command line may give. No run needs more frames than a
// billion (six months at 60 frames a second), and no screen is larger than 16384 pixels.
constexpr long long kMaxFrames = 1000000000;
constexpr long long kMaxPixels = 16384;

// A whole number in plain decimal, the whole text, within [min, max].
bool ParseWhole(std::string_view text, long long min, long long max, long long& out) {
    if (text.empty() || text.front() == '+') return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= min && out <= max;
}

// Exactly ranges.size() whole numbers separated by `sep`, each within its range.
bool ParseWholes(std::string_view text, char sep, const std::vector<std::pair<long long, long long>>& ranges,
                 std::vector<long long>& out) {
    out.clear();
    for (size_t i = 0; i < ranges.size(); ++i) {
        size_t end = i + 1 < ranges.size() ? text.find(sep) : text.size();
        if (end == std::string_view::npos) return false;
        long long v = 0;
        if (!ParseWhole(text.substr(0, end), ranges[i].first, ranges[i].second, v)) return false;
        out.push_back(v);
        text.remove_prefix(end == text.size() ? end : end + 1);
    }
    return true;
}

int Refuse(const char* option, const std::string& wants, const std::string& got) {
    std::fprintf(stderr, "%s wants %s, got '%s'\n", option, wants.c_str(), got.c_str());
    return 2;
}

// The numbers of the command line into the options; 0 when all are good, else the exit
// status (the message is printed).
int ReadNumbers(GameOptions& o, const CLI::App& app, const std::string& frames, const std::string& seed,
                const std::vector<std::string>& screenshots, const std::string& safeArea, const std::string& window) {
    const std::string frameRange = fmt::format("a whole number from 1 to {}", kMaxFrames);
    if (app.count("--frames") && !ParseWhole(frames, 1, kMaxFrames, o.frames)) return Refuse("--frames", frameRange, frames);
    if (app.count("--seed")) {
        long long v = 0;
        if (!ParseWhole(seed, 0, 4294967295LL, v)) return Refuse("--seed", "a whole number from 0 to 4294967295", seed);
        o.seed = static_cast<unsigned>(v);
        o.seedGiven = true;
    }
    for (const std::string& s : screenshots) {
        size_t colon = s.find(':');
        long long frame = 0;
        if (colon == std::string::npos || colon + 1 >= s.size() || !ParseWhole(std::string_view(s).substr(0, colon), 1, kMaxFrames, frame))
            return Refuse("--screenshot", "FRAME:PATH with FRAME " + frameRange + " and a PATH", s);
        o.engine.screenshots.emplace_back(frame, s.substr(colon + 1));
    }
    std::vector<long long> v;
    if (app.count("--safe-area")) {
        if (!ParseWholes(safeArea, ',', {{0, kMaxPixels}, {0, kMaxPixels}, {1, kMaxPixels}, {1, kMaxPixels}}, v))
            return Refuse("--safe-area", fmt::format("x,y,w,h in whole pixels (w and h from 1, all up to {})", kMaxPixels), safeArea);
        o.engine.safeX = static_cast<int>(v[0]);
        o.engine.safeY = static_cast<int>(v[1]);
        o.engine.safeW = static_cast<int>(v[2]);
        o.engine.safeH = static_cast<int>(v[3]);
    }
    if (app.count("--window")) {
        if (!ParseWholes(window, 'x', {{1, kMaxPixels}, {1, kMaxPixels}}, v))
            return Refuse("--window", fmt::format("WxH in whole pixels from 1 to {}", kMaxPixels), window);
        o.engine.windowWidth = static_cast<int>(v[0]);
        o.engine.windowHeight = static_cast<int>(v[1]);
        // Headless, the same size is the frame's: another phone's shape can be tried (and
        // its screenshots taken) without a display.
        o.engine.renderWidth = o.engine.windowWidth;
        o.engine.renderHeight = o.engine.windowHeight;
    }
    return 0;
}

// The service options the services would only warn about (and then ignore) are refused
// here, before anything starts.
int CheckServiceOptions(const ServiceOptions& options) {
    std::vector<std::string> problems;
    Log::SetConsoleLevel(LogType::Exception); // printed below, once
    ServiceConfig probe;
    probe.Apply(options, &problems);
    Log::SetConsoleLevel(LogType::Info);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return problems.empty() ? 0 : 2;
}

// The file named by --input, if any, read before the command line is parsed: a recording's
// options come first, so that the command line can change them.
std::string InputFileOf(const std::vector<std::string>& args) {
    std::string file;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--input" && i + 1 < args.size()) file = args[i + 1];
        else if (args[i].rfind("--input=", 0) == 0) file = args[i].substr(8);
    }
    return file;
}

bool ReadRecording(const std::string& path, InputRecordingInfo& info) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false; // the game reports it when it loads the script
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    return InputScript::ReadRecordingInfo(text.str(), path, info, errors);
}

// What a recording keeps of this command line: what shapes the run, not where its files go,
// what it prints, its length or its seed (those are written apart).
std::vector<std::string> RecordedOptions(const CLI::App& app) {
    static const std::set<std::string> skipped = {"--record", "--input", "--screenshot", "--data-dir", "--assets",
                                                  "--log-level", "--frames", "--seed", "--help", "--version"};
    std::vector<std::string> out;
    for (const CLI::Option* opt : app.get_options()) {
        if (opt->count() == 0 || opt->get_lnames().empty()) continue;
        std::string name = "--" + opt->get_lnames().front();
        if (skipped.count(name)) continue;
        if (opt->get_expected_max() == 0) {
            out.push_back(name);
            continue;
        }
        for (const std::string& r : opt->results()) {
            out.push_back(name);
            out.push_back(r);
        }
    }
    return out;
}

int RunGame(GameOptions& o, const std::function<bool()>& beforeFrame) {
    if (!Boot::Start(o)) {
        Boot::Stop();
        return 1;
    }
    Engine::Run(o.frames, beforeFrame);
    const bool fatal = Application::hasFatalError();
    if (fatal) Log::Errorf("fistline: stopped after a fatal error: {}", Application::fatalError());
    Boot::Stop();
    return fatal ? kExitDamagedData : 0;
}

// Reads never change the data folder; writes go to an existing, sound store only (the
// game itself sets a damaged one aside when it starts).
int RunSave(const std::string& dataDir, SettingsStore::OpenMode mode, const std::function<int(SettingsStore&)>& action) {
    std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
    Log::SetConsoleLevel(LogType::Warning);
    std::string path = dir + "/settings.db";
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "no settings store in '%s'\n", dir.c_str());
        return 1;
    }
    SettingsStore store;
    if (!store.Open(path, mode)) {
        std::fprintf(stderr, "cannot %s the settings store '%s' (see the error above)\n",
                     mode == SettingsStore::OpenMode::Read ? "read" : "change", path.c_str());
        return 1;
    }
    int rc = action(store);
    store.Close();
    return rc;
}

} // namespace

int RunCommandLine(int argc, char** argv, const std::function<bool()>& beforeFrame) {
    std::vector<std::string> args(argv, argv + argc);
    InputRecordingInfo recording;
    if (std::string input = InputFileOf(args); !input.empty() && ReadRecording(input, recording))
        args.insert(args.begin() + 1, recording.options.begin(), recording.options.end());

    CLI::App app{"fistline: a physics puzzle game. Drag the joystick to throw the fist and steer it."};
    app.set_version_flag("--version", "fistline 0.1");
    GameOptions o;
    std::vector<std::string> screenshots;
    std::string safeArea, window;

    // A text option given empty would silently mean its default (for --data-dir: the
    // player's real folder).
    const CLI::Validator nonEmpty([](std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); },
                                  "TEXT");
    std::string frames, seed;
    app.add_flag("--headless", o.engine.headless, "Run without a window (fixed 1/60 s frames)");
    app.add_option("--frames", frames, fmt::format("Quit after N frames (1 to {})", kMaxFrames));
    app.add_option("--data-dir", o.dataDir, "Folder of the player's data (default $XDG_DATA_HOME/fistline)")->check(nonEmpty);
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: looked for, see the README)")->check(nonEmpty);
    app.add_option("--seed", seed, "Seed of the random source (0 to 4294967295)");
    app.add_flag("--fixed-dt", o.fixedDt, "Fixed 1/60 s frames in a window too (repeatable runs)");
    app.add_option("--log-level", o.logLevel, "Console log level: info, warning, error, exception, quiet")
        ->check(CLI::IsMember({"info", "warning", "error", "exception", "quiet"}));
    app.add_option("--screenshot", screenshots, "Save frame FRAME as a PNG: FRAME:PATH (repeatable)");
    app.add_option("--input", o.inputFile, "Play a JSON file of timed touches and key presses (or a recording)")
        ->check(nonEmpty);
    app.add_option("--record", o.recordFile, "Write the run's touches and keys to FILE, to play again with --input FILE")
        ->check(nonEmpty);
    app.add_option("--safe-area", safeArea, "Simulate a notch: the safe area x,y,w,h in pixels");
    app.add_option("--window", window, "Window size WxH (default 540x960); headless, the frame size (default 1080x1920)");
    app.add_flag("--physics-debug", o.engine.physicsDebugDraw, "Draw the colliders and joints (F3 toggles)");
    app.add_flag("--mute", [&](int64_t) { o.engine.audio = false; }, "No sound");
    app.add_option("--scene", o.scene, "Start scene resource path")->check(nonEmpty);
    app.add_option("--channel", o.services.channel, "Publisher channel (default \"common\", the test channel)")->check(nonEmpty);
    app.add_option("--ads-unready", o.services.adsUnready, "Placements with no ad ready: P1,P2")->delimiter(',');
    app.add_option("--switch", o.services.switches, "Publisher remote switch NAME=VALUE (repeatable)");
    app.add_option("--remote", o.services.remote, "Publisher kit remote value NAME=VALUE (repeatable)");
    app.add_option("--inter-levels", o.services.interstitialLevelRule, "Levels at which interstitials may open: N- or A-B")
        ->check(nonEmpty);
    app.add_option("--lang", o.services.lang, "Language of the labels: zh or en")->check(CLI::IsMember({"zh", "en"}));
    app.add_option("--store", o.services.store,
                   "The store's purchase service: on, off, success, cancel, fail, init=ok|fail|never, seconds=S, "
                   "initSeconds=S, price.ID=TEXT, unavailable=ID, owned=ID (comma-separated, repeatable)")
        ->delimiter(',')
        ->check(CLI::Validator(
            [](std::string& item) {
                StoreSettings scratch;
                std::string why;
                return ServiceConfig::ApplyStoreOption(item, scratch, why) ? std::string() : why;
            },
            "STORE"));

    auto* save = app.add_subcommand("save", "Read and write the settings store of a data folder");
    std::string saveDir, key, value, text;
    bool asInt = false;
    save->add_option("--data-dir", saveDir, "Folder of the player's data")->check(nonEmpty);
    save->require_subcommand(1);
    auto* get = save->add_subcommand("get", "Print one key");
    get->add_option("KEY", key)->required();
    auto* set = save->add_subcommand("set", "Set one key");
    set->add_option("KEY", key)->required();
    set->add_option("VALUE", value)->required();
    set->add_flag("--int", asInt, "Store as a whole number");
    auto* del = save->add_subcommand("delete", "Delete one key");
    del->add_option("KEY", key)->required();
    auto* dump = save->add_subcommand("dump", "Print every key, save slots decrypted");
    auto* encode = save->add_subcommand("encode", "Encrypt a slot's JSON as it is stored");
    encode->add_option("SLOTJSON", text)->required();
    auto* decode = save->add_subcommand("decode", "Decrypt a stored slot text");
    decode->add_option("TEXT", text)->required();

    // A recording's options come before the command line's own: the last one given counts.
    for (CLI::Option* opt : app.get_options())
        if (opt->get_expected_max() <= 1) opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend() - 1); // CLI11 takes them last first
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; every other problem is a bad command line.
        return app.exit(e) == 0 ? 0 : 2;
    }

    if (*save) {
        if (saveDir.empty()) saveDir = o.dataDir;
        using Mode = SettingsStore::OpenMode;
        if (*get) return RunSave(saveDir, Mode::Read, [&](SettingsStore& s) { return SaveCommand::Get(s, key); });
        if (*set) return RunSave(saveDir, Mode::Edit, [&](SettingsStore& s) { return SaveCommand::Set(s, key, value, asInt); });
        if (*del) return RunSave(saveDir, Mode::Edit, [&](SettingsStore& s) { return SaveCommand::Delete(s, key); });
        if (*dump) return RunSave(saveDir, Mode::Read, [&](SettingsStore& s) { return SaveCommand::Dump(s); });
        if (*encode) return SaveCommand::Encode(text);
        if (*decode) return SaveCommand::Decode(text);
        return 2;
    }

    if (int rc = ReadNumbers(o, app, frames, seed, screenshots, safeArea, window)) return rc;
    if (int rc = CheckServiceOptions(o.services)) return rc;
    if (!o.seedGiven && recording.seed) {
        o.seed = *recording.seed;
        o.seedGiven = true;
    }
    if (o.frames == 0 && recording.frames) o.frames = *recording.frames;
    if (!o.recordFile.empty()) o.recordOptions = RecordedOptions(app);
    o.services.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    return RunGame(o, beforeFrame);
}
