#pragma once
// Runs the built programs (the game, the stage checker) as a player or a script would, with
// a time limit: a run that has not ended by then is killed and reported as such, so a run
// that would loop forever fails its test instead of hanging the suite.
#include <filesystem>
#include <string>
#include <vector>

struct AppRun {
    int status = -1;      // the exit status; -1 when it was killed or did not exit
    bool timedOut = false;
    std::string out, err; // what it printed
};

// `program` with `args`; `env` entries (NAME=VALUE) are added to (or replace in) this
// process's environment.
AppRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}, double timeoutSeconds = 30);

// The built game and stage checker.
std::string GameProgram();
std::string StageCheckProgram();

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A copy of the shipped assets in which every entry is a link to the shipped one, except the
// design tables, which are real files the caller may damage: <folder>/assets.
std::filesystem::path MakeAssetsWithOwnTables(const std::filesystem::path& folder);

// The game program placed at `path` (a hard link where the file system allows, else a
// copy), as an installed or moved program would be.
void PlaceGameProgram(const std::filesystem::path& path);
