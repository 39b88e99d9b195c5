#pragma once
// Everything the game remembers between runs, and every rule that changes it.
//
// All of it lives in the settings store (SettingsStore::Main()): four save slots (the
// records of UserDataRecords.h, stored through SaveSlot), one progress string per mode
// ("ModeInfo_{mode}") and one for the challenge ("ChallengeModeInfo", both through
// ProgressString), and plain int keys. Each operation that changes something writes it at
// once; nothing is saved at exit. Some writes are followed by a flush of the store (the
// progress strings, unlocks, sound...); the slots are not, since the store writes through
// anyway and a flush costs a sync.
//
// Damage: a slot or progress string that does not read is first copied to a backup key
// ("GameData.damaged", then "GameData.damaged.2"...), logged with the key and the reason,
// and only then treated as absent (a slot starts afresh and is written back). A slot that
// reads is never replaced by defaults.
//
// Nothing is written over what was not read: a slot is saved only once Load has read it,
// and the challenge progress only once LoadChallengeMode has; the progress of a mode that
// Load did not read (not in the stage table) is read from the store before its first
// change, so what is stored for it is kept and added to.
//
// Other parts read the state through the const accessors and change it only through the
// operations below. Usable once Load has run and the tables are loaded; main thread only.
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "data/OrderedMap.h"
#include "data/UserDataRecords.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The two ad-experiment values as the publisher kit's remote configuration fills them
// (by field name).
struct PlayerConfig {
    int RvTest_Case = 0;
    int RvStepTest_Case = 1;
};

class UserDataManager : public SceneSingleton<UserDataManager> {
public:
    // ---- hooks to the services (set by the services side; defaults do nothing) ----
    // Overwrites the fields it has remote values for.
    static inline std::function<void(PlayerConfig&)> remoteConfigReader;
    // The publisher kit's analytics event.
    static inline std::function<void(const std::string& event, const std::map<std::string, std::string>& parameters)>
        analyticsEvent;

    // ---- start-up and slots ----
    // Reads everything, runs the load-time migrations and fix-ups, then calls `action`.
    void Load(std::function<void()> action) override;
    void Save();
    void SaveItem();
    void SaveBaseItem();
    void SaveReward();
    void SaveSound(bool on);
    void SaveVibration(bool on);
    void SaveRate(int value);
    // Reads the two ad experiments once per install (the first value seen is kept).
    void SetPlayerConfig();
    // SetPlayerConfig has run in this run (until then the experiments are 1 and 2).
    bool PlayerConfigRead() const { return playerConfigRead; }
    // Rebuilds ModeDataInfos from the "ModeInfo_{mode}" keys of the modes in the stage table.
    void LoadMode();

    // ---- stars and progress ----
    // Stars = rate + 1 limited to 0..3 (launches left at the clear, or -1 for a skip); the
    // better of old and new is kept. Rewrites the mode's progress and flushes.
    void SaveModeInfo(int mode, int stageNo, int rate);
    int GetStageRate(int mode, int stageNo) const;
    int GetModeAllRate(int mode) const;
    int GetModeLastClearStageNo(int mode) const;

    // ---- unlocks, groups, last mode ----
    // 0 not yet, 1 the offer stage was just reached, 2 past it, 3 the free unlock reached.
    int CheckNextModeUnLock(int mode) const;
    int GetUnLockMode(int mode) const;
    void SaveUnLockMode(int mode);
    int GetModeGroupClear(int mode, int group) const;
    void SaveModeGroupClear(int mode, int group);
    bool ClearCurrentGroup(int mode, int group, int stageNo) const;
    int GetLastPlayMode() const;
    void SaveLastPlayMode(int mode);

    // ---- gold, items, badges ----
    void AddGold(int n);
    void AddGoldDrop(int n);
    // Does not check the balance: callers compare Gold() with the price first.
    void UseGold(int n);
    bool IsHaveCh(int id) const;
    bool IsHavePunch(int id) const;
    void AddCharacter(int id);
    void AddPunch(int id);
    void EquipItem(ItemType itemType, int id);
    void SaveInvenNoti(ItemType itemType, int id);
    // Id 0 empties that kind's badge list.
    void RemoveInvenNoti(ItemType itemType, int id);
    void SetBuyRemoveAds(bool buy);
    void SetBuyAllBundle(bool buy);
    // Grants every character and punch of the tables and moves the challenge on.
    void SetAllBundleProduct();

    // ---- home base and visitors ----
    void AddMainBaseItem(int id);
    void AddSubBaseItem(int id);
    void AddVisitor(int id);
    bool IsRemainVisitor() const;
    // The next visitor to offer (stored as the last one), or -1 when every one has joined.
    int GetCurrentVisitorId();

    // ---- drill stock ----
    int GetDrillCount() const;
    void UseDrillCount(int count);
    void SaveDrillCount(int count);

    // ---- challenge ----
    void LoadChallengeMode();
    void LoadChallengeModeInfo();
    // State -1 open, 1 cleared.
    void SaveChallengeModeInfo(int stage, int clear);
    void SaveChallengGetRewad(int reward);
    bool CheckChallengeModeUnLock() const;
    std::vector<int> GetChallengeModeInfoList() const;
    bool IsClearChallengeStage(int stage) const;
    int ChallengeModeClearCount() const;
    int ChallengeRewardTypeNo() const { return challengeRewardTypeNo; }
    int ChallengeModeNo() const { return challengeModeNo; }

    // ---- reward bar ----
    // Index of the first reward row neither owned nor awarded in this cycle; 0 when none.
    int GetRewardIndex() const;
    void SetRewardStep(int step);
    void RemoveRewardStep();
    void AddMaxStep(ItemType itemType, int id);
    void RemoveMaxStep(ItemType itemType, int id);
    void ClearUnLockRewardIndex();
    bool IsMaxStepCh(int id) const;
    bool IsMaxStepPunch(int id) const;
    bool IsUnLockRewardCh(int id) const;
    bool IsUnLockRewardPunch(int id) const;
    bool IsRewardBaseSubItem(int id) const;
    int RewardCurrentStep() const { return userRewardStepData.currentStep; }

    // ---- resets (debug controls) ----
    void ResetAllData();
    void ResetData();
    void ResetItemData();
    void ResetRewardData();
    void ResetBaseItemData();
    void ResetStageData();
    void ResetGoldData();

    // ---- read-only views ----
    int PlayStage() const { return userData.playStage; }
    int Gold() const { return userData.gold; }
    int StageAllClear() const { return userData.allClear; }
    int BuyRemoveAds() const { return userData.buyRemoveAds; }
    int BuyAllBundle() const { return userData.buyAllBundle; }
    const std::vector<int>& ChList() const { return userItemData.chList; }
    const std::vector<int>& PunchList() const { return userItemData.punchList; }
    const std::vector<int>& ChNotiList() const { return userItemData.chNotiList; }
    const std::vector<int>& PunchNotiList() const { return userItemData.punchNotiList; }
    const std::vector<int>& MainBaseItemList() const { return userBaseItemData.mainObjectList; }
    const std::vector<int>& SubBaseItemList() const { return userBaseItemData.subObjectList; }
    const std::vector<int>& VisitorList() const { return userBaseItemData.visitorList; }
    int EquipChId() const { return userItemData.equipChId; }
    int EquipPunchId() const { return userItemData.equipPunchId; }
    int Sound() const { return sound; }
    int Vibration() const { return vibration; }
    int Rate() const { return rate; }
    int RvTest_Case() const { return rvTest_Case; }
    int RvStepTest_Case() const { return rvStepTest_Case; }
    const UserData& GetUserData() const { return userData; }
    const UserItemData& GetUserItemData() const { return userItemData; }
    const UserBaseItemData& GetUserBaseItemData() const { return userBaseItemData; }
    const UserRewardStepData& GetUserRewardStepData() const { return userRewardStepData; }
    // Mode -> (stage number -> stars), stages in first-recorded order.
    const OrderedMap<int, OrderedMap<int, int>>& ModeDataInfos() const { return modeDataInfos; }
    // Stage index -> state, in the order of the progress string.
    const OrderedMap<int, int>& ChallengeModeDataInfos() const { return challengeModeDataInfos; }

    // Settings read at load (1 on / 0 off, and the rating given); GameManager reads them.
    int sound = 0;
    int vibration = 0;
    int rate = 0;

    static void Reflect(TypeBuilder<UserDataManager>&) {}

private:
    template <typename R> void LoadSlot(const char* key, R& record, bool& loaded);
    template <typename R> void WriteSlot(const char* key, const R& record, bool loaded);
    // Reads the stored progress of one mode into ModeDataInfos (once per mode).
    void LoadModeProgress(int mode);
    OrderedMap<int, int>& ModeStages(int mode);
    // Copies the stored value of `key` to a fresh backup key, flushes, and logs why and
    // what happens next (`outcome`).
    void SetAside(const std::string& key, const std::string& why, const char* outcome);
    // The text under `key`; when a value of another kind is stored there it is set aside
    // and deleted, and the answer is empty.
    std::string ReadText(const std::string& key);
    void RecordStars(int mode, int stageNo, int stars);
    void WriteModeInfo(int mode);
    void WriteChallengeModeInfo();
    // After a new challenge set: the lobby's challenge panel and popup show it.
    void RefreshChallengePanel();
    void Flush();
    void RefreshGoldDisplay();

    bool playerConfigRead = false;
    UserData userData;
    UserItemData userItemData;
    UserBaseItemData userBaseItemData;
    UserRewardStepData userRewardStepData;
    OrderedMap<int, OrderedMap<int, int>> modeDataInfos;
    OrderedMap<int, int> challengeModeDataInfos;
    // What has been read from the store, and may therefore be written back.
    bool gameDataLoaded = false, itemDataLoaded = false, baseItemDataLoaded = false, rewardDataLoaded = false;
    std::set<int> loadedModes;
    bool challengeLoaded = false;
    int rvTest_Case = 1;
    int rvStepTest_Case = 2;
    int challengeRewardTypeNo = 0;
    int challengeModeNo = 0;
};
