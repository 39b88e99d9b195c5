/*
 * Keeps the player's progress, gold, items and settings in memory and mirrors them into the
 * settings store. Four records are stored as encoded slots, stage and challenge progress as text
 * per key, and the rest as plain integers. Load has to run first: slots and challenge progress
 * refuse to be written until they were read. A change goes to memory, then to the store, and Flush
 * commits it; gold and challenge changes then refresh the screens that show them. Damaged text is
 * copied to a backup key before it is replaced or deleted.
 */
#include "data/UserDataManager.h"

#include "core/ModeManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/UIChallengeMode.h"
#include "data/UILobby.h"
#include "data/UIStageMode.h"
#include "data/ProgressString.h"
#include "data/SaveSlot.h"
#include "data/TableManager.h"
#include "data/UITextManager.h"
#include "engine/store/SettingsStore.h"
#include "world/CommonFunc.h"

#include <algorithm>
#include <climits>

namespace {
// These strings are the keys of existing saves. Changing one leaves the stored value behind
// unread, and that part of the save starts from its default.
constexpr const char* kGameData = "GameData";
constexpr const char* kGameItemData = "GameItemData";
constexpr const char* kGameBaseItemData = "GameBaseItemData";
constexpr const char* kGameRewardData = "GameRewardData";
// A marker, not progress: once present, the old stage count is not converted again. The stars
// themselves are stored per mode under ModeInfoKey.
constexpr const char* kModeInfoData = "ModeInfoData";
constexpr const char* kLastPlayMode = "LastPlayMode";
constexpr const char* kDrillCount = "DrillCount";
constexpr const char* kChallengeRewardTypeNo = "ChallengeRewardTypeNo";
constexpr const char* kChallengeModeNo = "ChallengeModeNo";
constexpr const char* kChallengeModeInfo = "ChallengeModeInfo";
constexpr const char* kSound = "Sound";
constexpr const char* kVibration = "Vibration";
constexpr const char* kRate = "Rate";
constexpr const char* kRvTestCase = "RvTest_Case";
constexpr const char* kRvStepTestCase = "RvStepTest_Case";

// Old saves hold a stage count (playStage) instead of per-stage progress. No table ever
// had this many stages in a mode; a larger count is a damaged or edited save, and building
// that many entries would stall the start-up.
constexpr int kMaxMigratedStages = ProgressString::kMaxStage;

std::string ModeInfoKey(int mode) { return fmt::format("ModeInfo_{}", mode); }
std::string UnLockModeKey(int mode) { return fmt::format("UnLockMode_{}", mode); }
// The separator keeps pairs apart: mode 1 group 12 gives "ModeGroupClear_1_12" and mode 11 group 2
// gives "ModeGroupClear_11_2".
std::string GroupClearKey(int mode, int group) { return fmt::format("ModeGroupClear_{}_{}", mode, group); }

SettingsStore& Store() { return SettingsStore::Main(); }

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }
// Appends when absent; true when it was added.
bool AddOnce(std::vector<int>& list, int id) {
    if (Contains(list, id)) return false;
    list.push_back(id);
    return true;
}
// Removing one entry is enough for lists filled through AddOnce, which holds an id at most once.
// An absent id changes nothing.
void RemoveFirst(std::vector<int>& list, int id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it != list.end()) list.erase(it);
}
// Brings a 64-bit result back into int range by stopping at the limit instead of wrapping:
// 2,147,483,600 plus 100 becomes 2,147,483,647.
int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

TableManager* Tables() { return TableManager::instance(); }
} // namespace

// ---- damage ------------------------------------------------------------------------------

void UserDataManager::SetAside(const std::string& key, const std::string& why, const char* outcome) {
    // Picks the first free name, so an earlier backup is not overwritten: "GameData.damaged"
    // first, then "GameData.damaged.2", then "GameData.damaged.3".
    std::string backup = key + ".damaged";
    for (int n = 2; Store().HasKey(backup); ++n) backup = fmt::format("{}.damaged.{}", key, n);
    for (const auto& e : Store().All()) {
        if (e.key != key) continue;
        // The copy is written with the kind the entry was stored as, so a number found where text
        // belongs is kept as a number.
        switch (e.kind) {
        case SettingsStore::Entry::Kind::Int: Store().SetInt(backup, static_cast<int>(e.i)); break;
        case SettingsStore::Entry::Kind::Float: Store().SetFloat(backup, static_cast<float>(e.f)); break;
        case SettingsStore::Entry::Kind::Text: Store().SetString(backup, e.text); break;
        }
    }
    // Commits the copy before returning, because the callers go on to overwrite or delete the
    // original key.
    Flush();
    Log::Errorf("UserDataManager: \"{}\" is damaged ({}); kept a copy as \"{}\" and {}", key, why, backup, outcome);
}

std::string UserDataManager::ReadText(const std::string& key) {
    static const std::string kNotText = "\x01(not text)";
    if (!Store().HasKey(key)) return "";
    // The key is known to exist here, so getting the fallback back means that the entry is not
    // text. A plain empty fallback could not be told from a stored empty string.
    std::string text = Store().GetString(key, kNotText);
    if (text != kNotText) return text;
    SetAside(key, "a number is stored where text belongs", "read it as empty");
    // The copy is already made, so the key can go; the next read then finds nothing and does not
    // make another backup.
    Store().DeleteKey(key);
    return "";
}

// ---- slots -------------------------------------------------------------------------------

template <typename R> void UserDataManager::LoadSlot(const char* key, R& record, bool& loaded) {
    // Set whatever the outcome. After this call the record is either the stored one or a fresh one
    // whose damaged source was set aside, so writing it loses nothing.
    loaded = true;
    std::string stored = ReadText(key);
    if (!stored.empty()) {
        std::string why;
        if (SaveSlot::Decode(stored, record, why)) return;
        SetAside(key, why, "started the slot afresh");
    }
    // First run of this slot (or a damaged one, already copied aside): the fresh record.
    record = R{};
    // Stored at once, so the damaged text is replaced and is not set aside again on the next
    // start.
    Store().SetString(key, SaveSlot::Encode(record));
}

// Before loading, the record in memory holds only defaults, and writing it would replace the
// player's stored data. Such a write is logged and dropped.
template <typename R> void UserDataManager::WriteSlot(const char* key, const R& record, bool loaded) {
    if (!loaded) {
        Log::Errorf("UserDataManager: \"{}\" is saved before it was loaded; not written, what is stored stays as it is",
                    key);
        return;
    }
    Store().SetString(key, SaveSlot::Encode(record));
}

// These four put the encoded record into the store but do not commit it; that is left to Flush.
void UserDataManager::Save() { WriteSlot(kGameData, userData, gameDataLoaded); }
void UserDataManager::SaveItem() { WriteSlot(kGameItemData, userItemData, itemDataLoaded); }
void UserDataManager::SaveBaseItem() { WriteSlot(kGameBaseItemData, userBaseItemData, baseItemDataLoaded); }
void UserDataManager::SaveReward() { WriteSlot(kGameRewardData, userRewardStepData, rewardDataLoaded); }
void UserDataManager::Flush() { Store().Commit(); }

void UserDataManager::SaveSound(bool on) {
    sound = on ? 1 : 0;
    Store().SetInt(kSound, sound);
    Flush();
}

void UserDataManager::SaveVibration(bool on) {
    vibration = on ? 1 : 0;
    Store().SetInt(kVibration, vibration);
}

void UserDataManager::SaveRate(int value) {
    rate = value;
    Store().SetInt(kRate, rate);
    Flush();
}

// The order matters. The slots come first because the conversion below needs playStage, and the
// mode progress must be complete before the unlock check for mode 4. The callback runs last, when
// all of it can be read.
void UserDataManager::Load(std::function<void()> action) {
    LoadSlot(kGameData, userData, gameDataLoaded);
    LoadSlot(kGameItemData, userItemData, itemDataLoaded);
    LoadSlot(kGameBaseItemData, userBaseItemData, baseItemDataLoaded);
    LoadSlot(kGameRewardData, userRewardStepData, rewardDataLoaded);

    // Per-mode progress; an old save holds only a stage count, which becomes 3 stars for
    // each of those stages of mode 1, once. Stored progress is read first even then, so a
    // save that lost its marker keeps the stars it has.
    LoadMode();
    if (!Store().HasKey(kModeInfoData)) {
        int count = userData.playStage;
        if (count > kMaxMigratedStages) {
            Log::Errorf("UserDataManager: playStage {} is beyond any stage count; recording the first {} stages of mode 1",
                        count, kMaxMigratedStages);
            count = kMaxMigratedStages;
        }
        if (count > 0) {
            // A playStage of 12 gives stages 1 to 12 three stars each, 36 in all. RecordStars only
            // raises a result, so stars that LoadMode has just read are not lowered.
            for (int n = 1; n <= count; ++n) RecordStars(1, n, 3);
            WriteModeInfo(1);
            Flush();
        }
        // Written after the stars. If the run ends in between, the conversion repeats on the next
        // start, with the same result. It is also set when there was nothing to convert, and the
        // SaveUnLockMode(3) call below commits it.
        Store().SetInt(kModeInfoData, 1);
    }

    sound = Store().GetInt(kSound, 1);
    vibration = Store().GetInt(kVibration, 1);
    rate = Store().GetInt(kRate, 0);

    // Checked on every load, so a save that already meets the condition gets mode 4 without a new
    // clear: a highest stage of 14 leaves it alone, 15 or more opens it.
    if (GetModeLastClearStageNo(2) >= 15) SaveUnLockMode(4);
    // Mode 3 is unlocked unconditionally here; the challenge's own condition is in
    // CheckChallengeModeUnLock.
    SaveUnLockMode(3);

    LoadChallengeMode();
    if (action) action();
}

void UserDataManager::LoadMode() {
    modeDataInfos.clear();
    // Must be cleared together with the progress. A mode still listed here would be skipped by
    // LoadModeProgress and stay empty.
    loadedModes.clear();
    TableManager* tables = Tables();
    if (!tables) return;
    for (int mode : tables->ModeNums()) LoadModeProgress(mode);
}

void UserDataManager::LoadModeProgress(int mode) {
    // A mode is read once per LoadMode. It is marked before reading, so empty or damaged text is
    // not read again either.
    if (!loadedModes.insert(mode).second) return;
    std::string key = ModeInfoKey(mode);
    std::string text = ReadText(key);
    // No entry is made for the mode, and the getters report that as 0 stars and last stage 0.
    if (text.empty()) return;
    ProgressString::Entries entries;
    std::string why;
    if (!ProgressString::Parse(text, entries, why, ProgressString::kStars)) {
        SetAside(key, why, "read the mode's progress as empty");
        Store().DeleteKey(key);
        return;
    }
    for (auto [stage, stars] : entries) modeDataInfos[mode].insert(stage, stars); // the first entry of a stage wins
}

// A mode outside the stage table was not read at load; its stored stages come first.
OrderedMap<int, int>& UserDataManager::ModeStages(int mode) {
    // Without this read, WriteModeInfo would replace the mode's stored text with only the stages
    // recorded in this run.
    LoadModeProgress(mode);
    return modeDataInfos[mode];
}

// Fixes the player's two test cases. The first run takes them from the remote config, stores them
// and reports them once; later runs use the stored values, so a changed config does not move a
// player to another case.
void UserDataManager::SetPlayerConfig() {
    PlayerConfig config;
    // Without a reader the config keeps its default values, and those are what a first run stores.
    if (remoteConfigReader) remoteConfigReader(config);
    Log::Infof("PlayerConfig LoadRemoteData RvTest_Case : {}", config.RvTest_Case);
    Log::Infof("PlayerConfig LoadRemoteData RvStepTest_Case : {}", config.RvStepTest_Case);

    if (Store().HasKey(kRvTestCase)) {
        Log::Info("HasKey RvTest_Case");
        rvTest_Case = Store().GetInt(kRvTestCase, 1);
    } else {
        Log::Info("HasKey RvTest_Case false");
        Log::Infof("RvTestCase RvTest_Case : {}", config.RvTest_Case);
        // Here 0 is replaced by 1 before storing. The step case below has no such rule and is
        // stored as it comes.
        rvTest_Case = config.RvTest_Case == 0 ? 1 : config.RvTest_Case;
        Store().SetInt(kRvTestCase, rvTest_Case);
        if (analyticsEvent) analyticsEvent("RvTest_Case", {{"CaseType", std::to_string(rvTest_Case)}});
    }

    if (Store().HasKey(kRvStepTestCase)) {
        Log::Info("HasKey RvStepTest_Case");
        rvStepTest_Case = Store().GetInt(kRvStepTestCase, 1);
    } else {
        Log::Info("HasKey RvStepTest_Case false");
        Log::Infof("RvStepTest_Case : {}", config.RvStepTest_Case);
        rvStepTest_Case = config.RvStepTest_Case;
        Store().SetInt(kRvStepTestCase, rvStepTest_Case);
        if (analyticsEvent) analyticsEvent("RvStepTest_Case", {{"CaseType", std::to_string(rvStepTest_Case)}});
    }
    Flush();
    playerConfigRead = true;
    // Checked first so that showing the cases does not bring a screen manager into being.
    if (UIManager::IsInstance())
        if (UITextManager* text = UIManager::instance()->GetUITextManager())
            text->SetAds(fmt::format("RvTest_Case : {}\nRvStepTest_Case : {}", rvTest_Case, rvStepTest_Case));
}

// ---- stars and progress --------------------------------------------------------------------

void UserDataManager::RecordStars(int mode, int stageNo, int stars) {
    // Keeps the best result: a stage with 3 stars stays at 3 after a 1-star replay, and one with 1
    // star rises to 2 after a 2-star replay. Changes memory only; WriteModeInfo stores it.
    OrderedMap<int, int>& stages = ModeStages(mode);
    if (int* old = stages.find(stageNo)) {
        if (*old < stars) *old = stars;
    } else {
        stages.insert(stageNo, stars);
    }
}

// Writes the whole mode as one text, not just the changed stage, and leaves the commit to the
// caller. When recording several stages, call it once at the end.
void UserDataManager::WriteModeInfo(int mode) { Store().SetString(ModeInfoKey(mode), ProgressString::Format(ModeStages(mode))); }

void UserDataManager::SaveModeInfo(int mode, int stageNo, int rate) {
    // The rate counts from 0 and stars from 1: rate 0 is 1 star, rate 2 is 3 stars, and anything
    // higher stays at 3. Adding in 64 bits keeps the largest int from overflowing.
    RecordStars(mode, stageNo, static_cast<int>(std::clamp<long long>(static_cast<long long>(rate) + 1, 0, 3)));
    WriteModeInfo(mode);
    Flush();
}

// Returns 0 both for a stage without an entry and for one recorded with 0 stars.
int UserDataManager::GetStageRate(int mode, int stageNo) const {
    const auto* stages = modeDataInfos.find(mode);
    const int* stars = stages ? stages->find(stageNo) : nullptr;
    return stars ? *stars : 0;
}

int UserDataManager::GetModeAllRate(int mode) const {
    long long sum = 0;
    if (const auto* stages = modeDataInfos.find(mode))
        for (const auto& [stage, stars] : *stages) sum += stars;
    return Clamp(sum);
}

int UserDataManager::GetModeLastClearStageNo(int mode) const {
    // Gives the highest recorded stage number, not the number of recorded stages: entries for 1, 2
    // and 7 give 7. With no entries the result is 0, so last + 1 is stage 1.
    int last = 0;
    if (const auto* stages = modeDataInfos.find(mode))
        for (const auto& [stage, stars] : *stages) last = std::max(last, stage);
    return last;
}

// ---- unlocks, groups, last mode --------------------------------------------------------------

int UserDataManager::CheckNextModeUnLock(int mode) const {
    // Compares the mode's last cleared stage with two thresholds. With an offer at stage 10 and a
    // free unlock at 15, stage 9 gives 0, stage 10 gives 1, stage 12 gives 2 and stage 15 gives 3.
    StageManager* stages = StageManager::instance();
    if (!stages || mode < 1) return 0;
    const auto& offer = stages->modeUnLockClearStageNo;
    const auto& free = stages->modeFreeUnLockClearStageNo;
    // Both lists are indexed by mode - 1, so a mode needs an entry in each; otherwise the answer
    // is 0.
    if (mode > static_cast<int>(offer.size()) || mode > static_cast<int>(free.size())) return 0;
    int u = offer[mode - 1];
    int f = free[mode - 1];
    int last = GetModeLastClearStageNo(mode);
    // Tested before the free threshold, so if both thresholds are the same stage, reaching exactly
    // that stage gives 1 and not 3.
    if (last == u) return 1;
    if (last < u) return 0;
    return last >= f ? 3 : 2;
}

// Mode 1 is open without a stored key. Other modes are read straight from the store, so an unlock
// counts as soon as it is saved.
int UserDataManager::GetUnLockMode(int mode) const { return mode == 1 ? 1 : Store().GetInt(UnLockModeKey(mode), 0); }

void UserDataManager::SaveUnLockMode(int mode) {
    Store().SetInt(UnLockModeKey(mode), 1);
    Flush();
}

int UserDataManager::GetModeGroupClear(int mode, int group) const { return Store().GetInt(GroupClearKey(mode, group), 0); }

void UserDataManager::SaveModeGroupClear(int mode, int group) {
    Store().SetInt(GroupClearKey(mode, group), 1);
    Flush();
}

// Looks only at the given stage: it must have an entry and be the last of its group. For a group
// ending at stage 10, a recorded stage 10 gives true and stage 9 gives false, whether or not the
// earlier stages have entries.
bool UserDataManager::ClearCurrentGroup(int mode, int group, int stageNo) const {
    const auto* stages = modeDataInfos.find(mode);
    if (!stages || !stages->contains(stageNo)) return false;
    TableManager* tables = Tables();
    return tables && stageNo == tables->GetModeGroupLastStageNo(mode, group);
}

int UserDataManager::GetLastPlayMode() const { return Store().GetInt(kLastPlayMode, 1); }

void UserDataManager::SaveLastPlayMode(int mode) {
    Store().SetInt(kLastPlayMode, mode);
    Flush();
}

// ---- gold, items, badges ----------------------------------------------------------------------

void UserDataManager::AddGold(int n) {
    // Added in 64 bits and then limited, so a large reward cannot wrap the balance into a negative
    // number.
    userData.gold = Clamp(static_cast<long long>(userData.gold) + n);
    Save();
    RefreshGoldDisplay();
}

void UserDataManager::AddGoldDrop(int n) { AddGold(n); }

// The balance is not checked here, so the caller has to make sure beforehand that there is enough
// gold.
void UserDataManager::UseGold(int n) {
    userData.gold = Clamp(static_cast<long long>(userData.gold) - n);
    Save();
    RefreshGoldDisplay();
}

// Saved first, shown second: a counter never shows gold the save does not hold.
void UserDataManager::RefreshGoldDisplay() {
    // Gold can change while there is no screen manager; the change is then only saved, and the
    // next RefreshGold shows it.
    if (!UIManager::IsInstance()) return;
    if (UITextManager* text = UIManager::instance()->GetUITextManager()) text->RefreshGold();
}

bool UserDataManager::IsHaveCh(int id) const { return Contains(userItemData.chList, id); }
bool UserDataManager::IsHavePunch(int id) const { return Contains(userItemData.punchList, id); }

// The slot is written only when the list changed, so adding an owned id again costs no write.
void UserDataManager::AddCharacter(int id) {
    if (AddOnce(userItemData.chList, id)) SaveItem();
}

void UserDataManager::AddPunch(int id) {
    if (AddOnce(userItemData.punchList, id)) SaveItem();
}

// Ownership is not checked here. Any other item type leaves both equipped ids as they are.
void UserDataManager::EquipItem(ItemType itemType, int id) {
    if (itemType == ItemType::Ch) userItemData.equipChId = id;
    else if (itemType == ItemType::Punch) userItemData.equipPunchId = id;
    SaveItem();
}

void UserDataManager::SaveInvenNoti(ItemType itemType, int id) {
    std::vector<int>* list = itemType == ItemType::Ch ? &userItemData.chNotiList
                             : itemType == ItemType::Punch ? &userItemData.punchNotiList
                                                           : nullptr;
    // Other item types have no badge list and are ignored.
    if (list && AddOnce(*list, id)) SaveItem();
}

void UserDataManager::RemoveInvenNoti(ItemType itemType, int id) {
    std::vector<int>* list = itemType == ItemType::Ch ? &userItemData.chNotiList
                             : itemType == ItemType::Punch ? &userItemData.punchNotiList
                                                           : nullptr;
    if (!list) return;
    // An id of 0 means the whole list, so 0 cannot be used to remove a single item's badge.
    if (id == 0) list->clear();
    else RemoveFirst(*list, id);
    SaveItem();
}

void UserDataManager::SetBuyRemoveAds(bool buy) {
    userData.buyRemoveAds = buy ? 1 : 0;
    Save();
}

void UserDataManager::SetBuyAllBundle(bool buy) {
    userData.buyAllBundle = buy ? 1 : 0;
    Save();
}

// Grants every character and punch in the tables. Each one is also taken off the reward step
// lists, including those already owned, since there is nothing left to unlock for it.
void UserDataManager::SetAllBundleProduct() {
    if (TableManager* tables = Tables()) {
        for (const auto& ch : tables->ChInfoList()) {
            if (!IsHaveCh(ch.id)) AddCharacter(ch.id);
            RemoveMaxStep(ItemType::Ch, ch.id);
        }
        for (const auto& punch : tables->PunchInfoList()) {
            if (!IsHavePunch(punch.id)) AddPunch(punch.id);
            RemoveMaxStep(ItemType::Punch, punch.id);
        }
    }
    // With three reward types, 3 is already the last, so this moves the challenge to its random
    // set of mode 1 stages. It draws a new set on each call.
    SaveChallengGetRewad(3);
}

// ---- home base and visitors ----------------------------------------------------------------------

void UserDataManager::AddMainBaseItem(int id) {
    if (AddOnce(userBaseItemData.mainObjectList, id)) SaveBaseItem();
}

void UserDataManager::AddSubBaseItem(int id) {
    if (AddOnce(userBaseItemData.subObjectList, id)) SaveBaseItem();
}

void UserDataManager::AddVisitor(int id) {
    if (AddOnce(userBaseItemData.visitorList, id)) SaveBaseItem();
}

bool UserDataManager::IsRemainVisitor() const {
    TableManager* tables = Tables();
    if (!tables) return false;
    for (const auto& v : tables->VisitorInfoList())
        if (!Contains(userBaseItemData.visitorList, v.id)) return true;
    return false;
}

// Hands out the visitors not yet in visitorList in turn. It picks the first in table order whose
// id is above the last one given, or starts again at the front: with 2, 5 and 7 left and 5 given
// last, the next calls return 7 and then 2. Every successful call moves the turn on and saves it,
// so call it once per visit. Returns -1 when nobody is left.
int UserDataManager::GetCurrentVisitorId() {
    TableManager* tables = Tables();
    if (!tables) return -1;
    std::vector<int> candidates;
    for (const auto& v : tables->VisitorInfoList())
        if (!Contains(userBaseItemData.visitorList, v.id)) candidates.push_back(v.id);
    if (candidates.empty()) return -1;
    int next = candidates.front();
    for (int id : candidates)
        if (id > userBaseItemData.lastVisitorId) {
            next = id;
            break;
        }
    userBaseItemData.lastVisitorId = next;
    SaveBaseItem();
    return next;
}

// ---- drill stock ------------------------------------------------------------------------------------

int UserDataManager::GetDrillCount() const { return Store().GetInt(kDrillCount, 2); }

// The argument is the stock before use, not the number of drills used: 5 stores 4. A stock of 0 or
// less is treated as 1, so the stored value does not fall below 0.
void UserDataManager::UseDrillCount(int count) {
    Store().SetInt(kDrillCount, std::max(count, 1) - 1);
    Flush();
}

void UserDataManager::SaveDrillCount(int count) {
    Store().SetInt(kDrillCount, count);
    Flush();
}

// ---- challenge -----------------------------------------------------------------------------------------

void UserDataManager::LoadChallengeMode() {
    // Set before anything else because the first-run branch below saves stages, and
    // WriteChallengeModeInfo refuses to write while this is false.
    challengeLoaded = true;
    challengeRewardTypeNo = Store().GetInt(kChallengeRewardTypeNo, 0);
    challengeModeNo = Store().GetInt(kChallengeModeNo, 3);
    if (challengeRewardTypeNo == 3 && challengeModeNo == 3) {
        // Older saves kept drawing the random sets from the challenge pool.
        challengeModeNo = 1;
        // Only the pool number changes. The stored set stays and is read by LoadChallengeModeInfo
        // below.
        Store().SetInt(kChallengeModeNo, 1);
    } else if (challengeRewardTypeNo == 0) {
        // Type 0 is also what a missing key reads as, so a new player lands here and gets group 1
        // of mode 3, each stage in state -1, not cleared.
        challengeModeNo = 3;
        Store().SetInt(kChallengeModeNo, 3);
        challengeModeDataInfos.clear();
        if (TableManager* tables = Tables())
            for (int index : tables->GetModeGroupStageIndexs(3, 1)) SaveChallengeModeInfo(index, -1);
        challengeRewardTypeNo = 1;
        // Stored after the stages. If the run ends before that, the next load finds type 0 again
        // and refills the set.
        Store().SetInt(kChallengeRewardTypeNo, 1);
        // The set was just built in memory, so there is nothing to read back.
        return;
    }
    LoadChallengeModeInfo();
}

void UserDataManager::LoadChallengeModeInfo() {
    challengeModeDataInfos.clear();
    std::string text = ReadText(kChallengeModeInfo);
    if (text.empty()) return;
    ProgressString::Entries entries;
    std::string why;
    if (!ProgressString::Parse(text, entries, why, ProgressString::kChallengeStates)) {
        SetAside(kChallengeModeInfo, why, "read the challenge progress as empty");
        // From here on the challenge progress is empty, but the reward type and pool number, which
        // have their own keys, are kept.
        Store().DeleteKey(kChallengeModeInfo);
        return;
    }
    for (auto [stage, state] : entries) challengeModeDataInfos[stage] = state; // a repeated stage keeps its last state
}

void UserDataManager::WriteChallengeModeInfo() {
    // Before loading, the map in memory is empty, and writing it would wipe the stored set.
    if (!challengeLoaded) {
        Log::Error("UserDataManager: the challenge progress is saved before it was loaded; not written");
        return;
    }
    Store().SetString(kChallengeModeInfo, ProgressString::Format(challengeModeDataInfos));
    Flush();
}

void UserDataManager::SaveChallengeModeInfo(int stage, int clear) {
    // Adds the stage or overwrites its state, with no best-result rule as for stars: state 1 is
    // replaced if -1 is saved after it. Each call writes and commits the whole set.
    challengeModeDataInfos[stage] = clear;
    WriteChallengeModeInfo();
}

void UserDataManager::SaveChallengGetRewad(int reward) {
    // Checked up front because the code below also changes the pool number and the reward type,
    // which WriteChallengeModeInfo does not guard.
    if (!challengeLoaded) {
        Log::Error("UserDataManager: a challenge reward is recorded before the challenge progress was loaded; not written");
        return;
    }
    ModeManager* modes = ModeManager::instance();
    TableManager* tables = Tables();
    int n = modes ? static_cast<int>(modes->GetChallengeModeInfo().rewardType.size()) : 0;
    // Moves on by one and stops at the last type. With three types, reward 1 leads to 2, reward 2
    // leads to 3, and reward 3 stays at 3.
    int next = reward < n ? reward + 1 : reward;
    if (next > n) next = n;

    if (next == 3 || next == 2) {
        // Names the mode whose stages make up the new set: mode 1 for the random set, mode 3 for
        // its fixed second group.
        challengeModeNo = next == 3 ? 1 : 3;
        Store().SetInt(kChallengeModeNo, challengeModeNo);
        std::vector<int> stages;
        if (tables && next == 3) {
            std::vector<int> indexes = tables->GetModeStageIndexs(1);
            std::vector<int> order = CommonFunc::ShuffleIndex(static_cast<int>(indexes.size()));
            // Takes up to five stages from the shuffled order; a mode with only three stages gives
            // no more than three. The range check protects the lookup into indexes.
            for (size_t i = 0; i < order.size() && stages.size() < 5; ++i)
                if (order[i] >= 0 && order[i] < static_cast<int>(indexes.size())) stages.push_back(indexes[static_cast<size_t>(order[i])]);
        } else if (tables) {
            stages = tables->GetModeGroupStageIndexs(3, 2);
        }
        // The old set must go first, because each save below writes the whole map and would carry
        // the old stages along.
        challengeModeDataInfos.clear();
        for (int index : stages) SaveChallengeModeInfo(index, -1);
        // A new set always replaces the stored one, even when the table gave no stages.
        if (stages.empty()) WriteChallengeModeInfo();
    }
    // For any other type, such as 1, the set and pool number stay as they are and only the type
    // changes.
    challengeRewardTypeNo = next;
    Store().SetInt(kChallengeRewardTypeNo, next);
    RefreshChallengePanel();
}

void UserDataManager::RefreshChallengePanel() {
    // Only a running lobby has a panel to refresh; the lookup must not create a screen manager.
    if (!UIManager::IsInstance()) return;
    // Each link may be absent, for example while the lobby is not open, and the refresh is then
    // skipped.
    UILobby* lobby = UIManager::instance()->UiLobby();
    UIStageMode* modes = lobby ? lobby->UiStageMode() : nullptr;
    if (UIChallengeMode* panel = modes ? modes->UiChallengeMode() : nullptr) {
        panel->SetModeInfo();
        panel->RefreshPopup();
    }
}

bool UserDataManager::CheckChallengeModeUnLock() const {
    ModeManager* modes = ModeManager::instance();
    if (!modes) return false;
    const ChallengeModeInfo& info = modes->GetChallengeModeInfo();
    // Uses the highest recorded stage of the mode named by the challenge settings: with an unlock
    // stage of 20, a highest stage of 19 is not enough and 20 is.
    return GetModeLastClearStageNo(info.unlockClearMode) >= info.unlockClearStage;
}

std::vector<int> UserDataManager::GetChallengeModeInfoList() const {
    std::vector<int> out;
    for (const auto& [stage, state] : challengeModeDataInfos) out.push_back(stage);
    return out;
}

bool UserDataManager::IsClearChallengeStage(int stage) const {
    const int* state = challengeModeDataInfos.find(stage);
    // Only state 1 counts as cleared. A stage in state -1 and one outside the current set both
    // give false.
    return state && *state == 1;
}

int UserDataManager::ChallengeModeClearCount() const {
    int n = 0;
    for (const auto& [stage, state] : challengeModeDataInfos) n += state == 1;
    return n;
}

// ---- reward bar -------------------------------------------------------------------------------------------

int UserDataManager::GetRewardIndex() const {
    // Returns the index of the first table row whose item is neither owned nor on the list of
    // rewards already reached. If the first two rows are done, the third row's index comes back.
    // The result is 0 when every row is done or there is no table.
    TableManager* tables = Tables();
    if (!tables) return 0;
    const auto& items = userItemData;
    const auto& reward = userRewardStepData;
    for (const auto& row : tables->RewardInfoList()) {
        bool done = false;
        switch (row.itemType) {
        case ItemType::Ch: done = Contains(items.chList, row.id) || Contains(reward.chUnLockRewardList, row.id); break;
        case ItemType::Punch: done = Contains(items.punchList, row.id) || Contains(reward.punchUnLockRewardList, row.id); break;
        case ItemType::BaseSub:
            done = Contains(userBaseItemData.subObjectList, row.id) || Contains(reward.baseSubItemRewardList, row.id);
            break;
        default: break; // never done: the bar stops at an item it cannot grant
        }
        if (!done) return row.index;
    }
    return 0;
}

void UserDataManager::SetRewardStep(int step) {
    userRewardStepData.currentStep = step;
    SaveReward();
}

void UserDataManager::RemoveRewardStep() { SetRewardStep(0); }

// Characters and punches go on two lists: one marks the step as full, the other makes
// GetRewardIndex pass over the row. Base items have only the second kind.
void UserDataManager::AddMaxStep(ItemType itemType, int id) {
    auto& r = userRewardStepData;
    if (itemType == ItemType::Ch) {
        AddOnce(r.chMaxStepList, id);
        AddOnce(r.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        AddOnce(r.punchMaxStepList, id);
        AddOnce(r.punchUnLockRewardList, id);
    } else if (itemType == ItemType::BaseSub) {
        AddOnce(r.baseSubItemRewardList, id);
    }
    SaveReward();
}

// Undoes AddMaxStep for characters and punches. A base item's entry is left as it is.
void UserDataManager::RemoveMaxStep(ItemType itemType, int id) {
    auto& r = userRewardStepData;
    if (itemType == ItemType::Ch) {
        RemoveFirst(r.chMaxStepList, id);
        RemoveFirst(r.chUnLockRewardList, id);
    } else if (itemType == ItemType::Punch) {
        RemoveFirst(r.punchMaxStepList, id);
        RemoveFirst(r.punchUnLockRewardList, id);
    }
    SaveReward();
}

// Empties only the lists that GetRewardIndex consults, so rows whose items are still not owned are
// offered again. The full-step lists stay.
void UserDataManager::ClearUnLockRewardIndex() {
    auto& r = userRewardStepData;
    r.chUnLockRewardList.clear();
    r.punchUnLockRewardList.clear();
    r.baseSubItemRewardList.clear();
    SaveReward();
}

bool UserDataManager::IsMaxStepCh(int id) const { return Contains(userRewardStepData.chMaxStepList, id); }
bool UserDataManager::IsMaxStepPunch(int id) const { return Contains(userRewardStepData.punchMaxStepList, id); }
bool UserDataManager::IsUnLockRewardCh(int id) const { return Contains(userRewardStepData.chUnLockRewardList, id); }
bool UserDataManager::IsUnLockRewardPunch(int id) const { return Contains(userRewardStepData.punchUnLockRewardList, id); }
bool UserDataManager::IsRewardBaseSubItem(int id) const { return Contains(userRewardStepData.baseSubItemRewardList, id); }

// ---- resets --------------------------------------------------------------------------------------------------

void UserDataManager::ResetAllData() { Store().DeleteAll(); }

// Covers items, reward steps and the home base. Gold, stage progress and the challenge are not
// touched.
void UserDataManager::ResetData() {
    ResetItemData();
    ResetRewardData();
    ResetBaseItemData();
}

void UserDataManager::ResetItemData() {
    userItemData.equipChId = 1;
    userItemData.equipPunchId = 1;
    userItemData.chList.clear();
    userItemData.punchList.clear();
    SaveItem();
}

void UserDataManager::ResetRewardData() {
    userRewardStepData.index = 1;
    userRewardStepData.currentStep = 0;
    userRewardStepData.chMaxStepList.clear();
    userRewardStepData.punchMaxStepList.clear();
    SaveReward();
}

void UserDataManager::ResetBaseItemData() {
    userBaseItemData.lastVisitorId = 0;
    userBaseItemData.mainObjectList.clear();
    userBaseItemData.subObjectList.clear();
    userBaseItemData.visitorList.clear();
    SaveBaseItem();
}

// Resets the old stage count only; the stars per mode are stored under their own keys and stay.
void UserDataManager::ResetStageData() {
    userData.playStage = 0;
    Save();
}

void UserDataManager::ResetGoldData() {
    userData.gold = 0;
    Save();
}
