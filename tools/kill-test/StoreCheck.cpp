/*
 * Turns a settings store into a plain snapshot and reports what is broken in it or what has shrunk
 * since an earlier one. Read opens the store read-only, copies each key as text, decodes the
 * progress strings and save slots, and gathers stages, counters and owned ids in maps that Compare
 * can walk. Both append readable sentences to the caller's findings and go on after a problem, so
 * one pass can report several. A snapshot whose opened flag is false holds no data and serves as
 * no baseline.
 */
#include "StoreCheck.h"

#include "data/ProgressString.h"
#include "data/SaveSlot.h"
#include "engine/store/SettingsStore.h"

#include <fmt/format.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A missing key is no finding, and the record then keeps its default values; only a slot that is
// present and fails to decode is reported.
template <typename R>
void DecodeSlot(const SettingsStore& store, const char* key, std::vector<std::string>& findings, R& record) {
    if (!store.HasKey(key)) return;
    std::string why;
    if (!SaveSlot::Decode(store.GetString(key), record, why)) findings.push_back(fmt::format("slot {} does not decode: {}", key, why));
}

// rfind with position 0 can match only at the start, so the rest of the string is not searched.
bool StartsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }
} // namespace

// Lists bare file names, without the folder. The error code keeps a missing or unreadable folder
// from throwing; the list is then empty.
std::vector<std::string> StoreCheck::SetAside(const std::string& dataDir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dataDir, ec))
        if (e.path().filename().string().find(".damaged") != std::string::npos) out.push_back(e.path().filename().string());
    return out;
}

StoreCheck::Snapshot StoreCheck::Read(const std::string& dataDir, std::vector<std::string>& findings) {
    Snapshot s;
    const std::string path = dataDir + "/settings.db";
    if (!fs::exists(path)) return s; // killed before the first write
    SettingsStore store;
    s.opened = store.Open(path, SettingsStore::OpenMode::Read);
    if (!s.opened) {
        findings.push_back("the settings store does not open (see the log above)");
        return s;
    }
    for (const SettingsStore::Entry& e : store.All()) {
        std::string v = e.kind == SettingsStore::Entry::Kind::Text ? e.text
                        : e.kind == SettingsStore::Entry::Kind::Int ? std::to_string(e.i)
                                                                     : fmt::format("{}", e.f);
        s.values[e.key] = v;
        if (e.key.find(".damaged") != std::string::npos) findings.push_back(fmt::format("key {} was set aside as damaged", e.key));
        if (StartsWith(e.key, "ModeInfo_") && e.key != "ModeInfoData") {
            ProgressString::Entries entries;
            std::string why;
            // Skips the nine characters of "ModeInfo_", so "ModeInfo_3" gives mode 3.
            int mode = std::atoi(e.key.c_str() + 9);
            if (!ProgressString::Parse(v, entries, why, ProgressString::kStars)) {
                findings.push_back(fmt::format("{} does not decode: {}", e.key, why));
                // The raw text is already in values, so the key still counts as present; only its
                // stages are left out of the snapshot.
                continue;
            }
            for (auto [stage, stars] : entries) s.stages[mode].emplace(stage, stars);
        } else if (e.key == "ChallengeModeInfo") {
            ProgressString::Entries entries;
            std::string why;
            if (!ProgressString::Parse(v, entries, why, ProgressString::kChallengeStates))
                findings.push_back(fmt::format("{} does not decode: {}", e.key, why));
        } else if (StartsWith(e.key, "UnLockMode_") || e.key == "ModeInfoData") {
            // Takes the integer field rather than the text, so that Compare can order the numbers:
            // as text, "10" would sort before "9".
            s.counters[e.key] = e.i;
        }
    }
    UserData data;
    UserItemData items;
    UserBaseItemData base;
    UserRewardStepData reward;
    DecodeSlot(store, "GameData", findings, data);
    DecodeSlot(store, "GameItemData", findings, items);
    DecodeSlot(store, "GameBaseItemData", findings, base);
    DecodeSlot(store, "GameRewardData", findings, reward);
    // The key test keeps the default record of a fresh store from being judged.
    if (store.HasKey("GameData") && data.gold < 0) findings.push_back(fmt::format("the gold is negative: {}", data.gold));
    // The list names double as map keys and as wording in the findings, as in "punches 4 is no
    // longer owned".
    auto own = [&](const char* name, const std::vector<int>& list) { s.owned[name].insert(list.begin(), list.end()); };
    own("characters", items.chList);
    own("punches", items.punchList);
    own("home-base main objects", base.mainObjectList);
    own("home-base sub objects", base.subObjectList);
    own("visitors", base.visitorList);
    for (const auto& [mode, stages] : s.stages) s.clearedStages += static_cast<int>(stages.size());
    store.Close();
    return s;
}

// Walks only what before holds, so anything new in after is accepted silently. If after did not
// open, its maps are empty and everything recorded before is reported as lost, apart from the
// challenge keys.
void StoreCheck::Compare(const Snapshot& before, const Snapshot& after, std::vector<std::string>& findings) {
    if (!before.opened) return;
    for (const auto& [key, value] : before.values)
        if (!after.values.count(key) && !StartsWith(key, "Challenge"))
            findings.push_back(fmt::format("key {} is gone (it was {})", key, value));
    for (const auto& [mode, stages] : before.stages) {
        auto now = after.stages.find(mode);
        for (auto [stage, stars] : stages) {
            // Stays null both when the whole mode is missing and when only this stage is, so both
            // are reported as a lost stage.
            const int* kept = nullptr;
            if (now != after.stages.end())
                if (auto st = now->second.find(stage); st != now->second.end()) kept = &st->second;
            if (!kept) findings.push_back(fmt::format("mode {} stage {} is no longer recorded (it had {} stars)", mode, stage, stars));
            else if (*kept < stars)
                findings.push_back(fmt::format("mode {} stage {} went from {} stars back to {}", mode, stage, stars, *kept));
        }
    }
    for (const auto& [list, ids] : before.owned) {
        auto now = after.owned.find(list);
        for (int id : ids)
            if (now == after.owned.end() || !now->second.count(id)) findings.push_back(fmt::format("{} {} is no longer owned", list, id));
    }
    for (const auto& [key, value] : before.counters) {
        auto it = after.counters.find(key);
        // A counter missing from after is passed over here, since the loop over values has already
        // reported its key as gone.
        if (it != after.counters.end() && it->second < value)
            findings.push_back(fmt::format("{} went back from {} to {}", key, value, it->second));
    }
}
