#include "app/CommandLine.h"

#include "app/Boot.h"
#include "app/SaveCommand.h"
#include "engine/Engine.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Application.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {
// Exit status: 0 fine, 1 the game could not start (or a save command failed), 2 a bad
// command line, 3 the game's shipped data is damaged.
constexpr int kExitDamagedData = 3;

bool ParseScreenshot(const std::string& text, std::pair<long long, std::string>& out) {
    auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    try {
        out.first = std::stoll(text.substr(0, colon));
    } catch (...) {
        return false;
    }
    out.second = text.substr(colon + 1);
    return out.first > 0;
}

bool ParseRect(const std::string& text, int v[4]) {
    return std::sscanf(text.c_str(), "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) == 4 && v[2] > 0 && v[3] > 0;
}

bool ParseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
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

    app.add_flag("--headless", o.engine.headless, "Run without a window (fixed 1/60 s frames)");
    app.add_option("--frames", o.frames, "Quit after N frames");
    app.add_option("--data-dir", o.dataDir, "Folder of the player's data (default $XDG_DATA_HOME/fistline)");
    app.add_option("--assets", o.assetsDir, "Folder of the game's assets (default: the shipped ones)");
    app.add_option("--seed", o.seed, "Seed of the random source")->each([&](const std::string&) { o.seedGiven = true; });
    app.add_flag("--fixed-dt", o.fixedDt, "Fixed 1/60 s frames in a window too (repeatable runs)");
    app.add_option("--log-level", o.logLevel, "Console log level: info, warning, error, quiet")
        ->check(CLI::IsMember({"info", "warning", "error", "exception", "quiet"}));
    app.add_option("--screenshot", screenshots, "Save frame FRAME as a PNG: FRAME:PATH (repeatable; headless)");
    app.add_option("--input", o.inputFile, "Play a JSON file of timed touches and key presses (or a recording)");
    app.add_option("--record", o.recordFile, "Write the run's touches and keys to FILE, to play again with --input FILE");
    app.add_option("--safe-area", safeArea, "Simulate a notch: the safe area x,y,w,h in pixels");
    app.add_option("--window", window, "Window size WxH (default 540x960)");
    app.add_flag("--physics-debug", o.engine.physicsDebugDraw, "Draw the colliders and joints (F3 toggles)");
    app.add_flag("--mute", [&](int64_t) { o.engine.audio = false; }, "No sound");
    app.add_option("--scene", o.scene, "Start scene resource path");
    app.add_option("--channel", o.services.channel, "Publisher channel (default \"common\", the test channel)");
    app.add_option("--ads-unready", o.services.adsUnready, "Placements with no ad ready: P1,P2")->delimiter(',');
    app.add_option("--switch", o.services.switches, "Publisher remote switch NAME=VALUE (repeatable)");
    app.add_option("--remote", o.services.remote, "Publisher kit remote value NAME=VALUE (repeatable)");
    app.add_option("--inter-levels", o.services.interstitialLevelRule, "Levels at which interstitials may open: N- or A-B");
    app.add_option("--lang", o.services.lang, "Language of the labels: zh or en")->check(CLI::IsMember({"zh", "en"}));

    auto* save = app.add_subcommand("save", "Read and write the settings store of a data folder");
    std::string saveDir, key, value, text;
    bool asInt = false;
    save->add_option("--data-dir", saveDir, "Folder of the player's data");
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
        return app.exit(e);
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

    for (auto& s : screenshots) {
        std::pair<long long, std::string> shot;
        if (!ParseScreenshot(s, shot)) {
            std::fprintf(stderr, "--screenshot wants FRAME:PATH, got '%s'\n", s.c_str());
            return 2;
        }
        o.engine.screenshots.push_back(shot);
    }
    if (!safeArea.empty()) {
        int r[4];
        if (!ParseRect(safeArea, r)) {
            std::fprintf(stderr, "--safe-area wants x,y,w,h, got '%s'\n", safeArea.c_str());
            return 2;
        }
        o.engine.safeX = r[0];
        o.engine.safeY = r[1];
        o.engine.safeW = r[2];
        o.engine.safeH = r[3];
    }
    if (!window.empty() && !ParseSize(window, o.engine.windowWidth, o.engine.windowHeight)) {
        std::fprintf(stderr, "--window wants WxH, got '%s'\n", window.c_str());
        return 2;
    }
    if (!o.seedGiven && recording.seed) {
        o.seed = *recording.seed;
        o.seedGiven = true;
    }
    if (o.frames == 0 && recording.frames) o.frames = *recording.frames;
    if (!o.recordFile.empty()) o.recordOptions = RecordedOptions(app);
    o.services.dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    return RunGame(o, beforeFrame);
}
