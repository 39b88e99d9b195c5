/*
 * Keeps the stage checker's plans in a map keyed by stage name and moves them to and from text
 * files, one per mode. Load fills the map, Find and Set work on it in memory, and Save writes it
 * back. Save rebuilds whole files from the map, so Load has to run first or the plans and marks of
 * stages not set in this run are lost. FileFor ties both directions together: it picks the file to
 * write and checks the file a line was read from.
 */
#include "PlanStore.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

std::string FormatPlan(const Plan& plan) {
    std::string s;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (i) s += ",";
        // {:g} drops trailing zeros and keeps six significant digits, so 330.0 is written as
        // "330". An empty plan gives an empty string.
        s += fmt::format("{:g}", WrapAngle(plan[i].angle));
        for (const SteerTurn& t : plan[i].turns) s += fmt::format("/{}:{:g}", t.frame, WrapAngle(t.angle));
    }
    return s;
}

std::string PlanStore::FileFor(const std::string& stage) {
    const size_t slash = stage.find('/');
    return (slash == std::string::npos ? stage : stage.substr(0, slash)) + ".txt";
}

bool PlanStore::Load(std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir_, ec)) return true; // no plans yet: every stage is searched
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir_, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    bool ok = true;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            // The stream would skip a trailing '\r' as white space anyway; removing it keeps it
            // out of the error message.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::istringstream words(line);
            std::string name, planText, mark;
            if (!(words >> name) || name[0] == '#') continue;
            Entry entry;
            const bool read = static_cast<bool>(words >> planText) && ParsePlan(planText, entry.plan);
            if (words >> mark) entry.luck = mark == "luck";
            std::string extra;
            // Refuses a missing or unreadable plan, a third word other than "luck" and any fourth
            // word. Only the first bad line of the whole run sets the error; reading goes on.
            if (!read || (!mark.empty() && !entry.luck) || (words >> extra)) {
                if (ok) error = fmt::format("{}:{}: expected \"STAGE PLAN [luck]\", read \"{}\"", file.string(), number, line);
                ok = false;
                continue;
            }
            // Save writes a stage only to its FileFor file, so an entry accepted from elsewhere
            // would leave its old line behind. It also means duplicates can only meet within one
            // file, where the later line wins.
            if (FileFor(name) != file.filename().string()) {
                if (ok) error = fmt::format("{}:{}: {} belongs in {}", file.string(), number, name, FileFor(name));
                ok = false;
                continue;
            }
            entries_[name] = entry;
        }
    }
    return ok;
}

// The pointer leads into the map and stays valid through later Set calls, which change the plan it
// shows.
const PlanStore::Entry* PlanStore::Find(const std::string& stage) const {
    auto it = entries_.find(stage);
    return it == entries_.end() ? nullptr : &it->second;
}

void PlanStore::Set(const std::string& stage, const Plan& plan) { entries_[stage].plan = plan; }

bool PlanStore::Save(const std::vector<std::string>& order, std::string& error) const {
    std::set<std::string> files;
    for (const std::string& name : order)
        if (entries_.count(name)) files.insert(FileFor(name));
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the file below cannot be opened.
    fs::create_directories(dir_, ec);
    for (const std::string& file : files) {
        // Width of the name column, so the plans line up.
        size_t width = 0;
        for (const std::string& name : order)
            if (FileFor(name) == file && entries_.count(name)) width = std::max(width, name.size());
        std::string text = "# Known clearing plans, replayed by the stage checker (tools/stage-check/README.md).\n"
                           "# Written by stage-check --search --write-plans; \"luck\" marks are set by hand.\n";
        // Only names in the given order are written, so it must list every stage of the mode that
        // is to keep its line.
        for (const std::string& name : order) {
            auto it = entries_.find(name);
            if (FileFor(name) != file || it == entries_.end()) continue;
            text += fmt::format("{:<{}}  {}{}\n", name, width, FormatPlan(it->second.plan), it->second.luck ? "  luck" : "");
        }
        const fs::path path = fs::path(dir_) / file;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}
