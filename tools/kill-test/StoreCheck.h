#pragma once
// What the kill test asks of the player's data after every kill: the settings store opens
// (nothing was set aside as damaged), every save slot and progress string decodes, and
// nothing the game stored went back: no stage lost or its stars lowered, no unlock undone,
// nothing owned lost (characters, punches, home-base objects, visitors), no key gone (the
// challenge's progress excepted: a finished challenge set starts afresh). Gold is spent in
// the shop and the home base, so it may go down; it may not go below zero.
#include <map>
#include <set>
#include <string>
#include <vector>

class StoreCheck {
public:
    struct Snapshot {
        bool opened = false;
        std::map<std::string, std::string> values;       // every key, as text
        std::map<int, std::map<int, int>> stages;         // mode -> stage -> stars
        std::map<std::string, long long> counters;        // values that only grow
        std::map<std::string, std::set<int>> owned;       // lists that only grow
        int clearedStages = 0;
    };

    // Reads the store of `dataDir` without changing anything; problems go to `findings`.
    static Snapshot Read(const std::string& dataDir, std::vector<std::string>& findings);
    // What went back from `before` to `after`.
    static void Compare(const Snapshot& before, const Snapshot& after, std::vector<std::string>& findings);
    // Files of the folder that the store set aside as damaged.
    static std::vector<std::string> SetAside(const std::string& dataDir);
};
