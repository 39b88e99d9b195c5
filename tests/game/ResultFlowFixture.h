#pragma once
// Shared moves of the result-flow game tests: wait for a stage to accept play, clear it by
// knocking out its enemies, wait for the result's popups and buttons, prepare a returning
// player's save (progress, gold, items, the reward bar, the home base), and read the settings
// file the way a restarted game would.
#include "GameHarness.h"

#include "core/GameManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/SaveSlot.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "data/UserDataRecords.h"
#include "engine/store/SettingsStore.h"
#include "world/Enemy.h"
#include "world/Player.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace result_flow {

inline const char* kPlay = "Canvas/Safe/Play";
inline const char* kClearPanel = "Canvas/Safe/Play/ResultClear";
inline const char* kFailPanel = "Canvas/Safe/Play/ResultFail";
inline const char* kReward = "Canvas/Safe/Play/RewardInfo";

// The save of a returning player a test starts from (WriteSave); what it leaves alone is as a
// fresh game has it.
struct StartSave {
    int gold = 0;
    std::vector<int> chs, punches;      // owned
    std::vector<int> chMax, punchMax;   // completed on the reward bar
    std::vector<int> chNoti, punchNoti; // new-item badges
    int equipCh = 1, equipPunch = 1;
    int removeAds = 0, bundle = 0;
    int lastCleared = 1;                    // mode 1 cleared up to here, 3 stars each
    bool unlockByAd = false;                // the home base opened by the lobby's ad ("unLockBase")
    std::vector<int> mains, subs, visitors; // the home base's furniture and guests
    int lastVisitor = 0;
    int rvStep = 1; // the reward bar's length experiment ("RvStepTest_Case")
};

class ResultFlow : public GameHarness {
protected:
    static StageManager* SM() { return StageManager::instance(); }
    static UIPlay* Play() { return UIManager::instance()->UiPlay(); }
    static UserDataManager* User() { return UserDataManager::instance(); }

    // Until the loaded stage accepts play and its character is ready to launch.
    static bool WaitForPlay(int frames = 600) {
        bool ok = StepUntil(
            [] {
                Player* p = GameManager::instance()->GetPlayer();
                return SM()->StagePlay() && SM()->CurrentStage() && p && p->init && !SM()->isLoading;
            },
            frames);
        Step(2);
        return ok;
    }
    static void KillEveryEnemy() {
        for (auto& e : SM()->CurrentStage()->Enemies())
            if (Enemy* enemy = e.get(); enemy && !enemy->isDie) enemy->Die(Vector3(0));
    }
    // The clear panel is up and its buttons take taps.
    static bool ResultButtonsReady() { return Play() && Play()->IsClickClearUI() && IsActive(kClearPanel); }
    // A clear by play of the stage being played, up to the moment the result is shown.
    static bool ClearByPlay() {
        KillEveryEnemy();
        return StepUntil([] { return IsActive(kClearPanel); }, 400);
    }
    // The stage being played failed (as when the last launch is spent), up to the moment the
    // fail panel is shown.
    static bool FailStage() {
        SM()->CurrentStage()->StageFail(false);
        return StepUntil([] { return IsActive(kFailPanel); }, 200);
    }
    // The result chain has come to its buttons: the multiply-gold offer of either layout is
    // up (a test channel always offers it) and taps are taken.
    static bool ResultChainEnded() {
        return ResultButtonsReady() && (IsActive("Canvas/Safe/Play/ResultClear/Panel/AddGoldOld") ||
                                        IsActive("Canvas/Safe/Play/ResultClear/Panel/AddGoldNew/AddGold"));
    }
    static bool ChainDone(int frames = 400) {
        if (!StepUntil([] { return ResultChainEnded(); }, frames)) return false;
        StepSeconds(0.6f); // the last star and the counters settle
        return true;
    }

    // A returning player: mode 1 cleared up to `lastCleared` (3 stars each), the layout
    // experiment already decided, the reward bar at its shorter length.
    static void PrepareReturningPlayer(int lastCleared, int rvTestCase = 1) {
        SettingsStore& s = SettingsStore::Main();
        std::string progress;
        for (int n = 1; n <= lastCleared; ++n) progress += fmt::format("{}:3&", n);
        s.SetInt("ModeInfoData", 1);
        if (!progress.empty()) s.SetString("ModeInfo_1", progress);
        s.SetInt("RvTest_Case", rvTestCase);
        s.SetInt("RvStepTest_Case", 1);
    }
    // Every slot of the save as `s` has it, over PrepareReturningPlayer(s.lastCleared).
    static void WriteSave(const StartSave& s) {
        PrepareReturningPlayer(s.lastCleared);
        SettingsStore& store = SettingsStore::Main();
        store.SetInt("RvStepTest_Case", s.rvStep);
        if (s.unlockByAd) store.SetInt("unLockBase", 1);
        UserData data;
        data.gold = s.gold;
        data.buyRemoveAds = s.removeAds;
        data.buyAllBundle = s.bundle;
        store.SetString("GameData", SaveSlot::Encode(data));
        UserItemData items;
        items.equipChId = s.equipCh;
        items.equipPunchId = s.equipPunch;
        items.chList = s.chs;
        items.punchList = s.punches;
        items.chNotiList = s.chNoti;
        items.punchNotiList = s.punchNoti;
        store.SetString("GameItemData", SaveSlot::Encode(items));
        UserRewardStepData reward;
        reward.chMaxStepList = s.chMax;
        reward.punchMaxStepList = s.punchMax;
        reward.chUnLockRewardList = s.chMax;
        reward.punchUnLockRewardList = s.punchMax;
        store.SetString("GameRewardData", SaveSlot::Encode(reward));
        UserBaseItemData base;
        base.mainObjectList = s.mains;
        base.subObjectList = s.subs;
        base.visitorList = s.visitors;
        base.lastVisitorId = s.lastVisitor;
        store.SetString("GameBaseItemData", SaveSlot::Encode(base));
    }
    // The lobby's play-on for `mode`, once the lobby is up.
    static bool PlayFromLobby(int mode) {
        if (!StepUntil([] { return IsActive("Canvas/Safe/Lobby"); }, 200)) return false;
        UIManager::instance()->UiLobby()->ModePlay_OnClick(mode);
        return WaitForPlay();
    }

    // What a game started now would read: the settings file opened afresh, beside the
    // running game's own connection.
    static int StoredInt(const std::string& key, int fallback = -1) {
        SettingsStore probe;
        if (!probe.Open((dataDir() / "settings.db").string())) return fallback;
        return probe.GetInt(key, fallback);
    }
    static std::string StoredText(const std::string& key) {
        SettingsStore probe;
        if (!probe.Open((dataDir() / "settings.db").string())) return "";
        return probe.GetString(key);
    }
    template <typename R> static bool StoredSlot(const char* key, R& record) {
        std::string why;
        return SaveSlot::Decode(StoredText(key), record, why);
    }
    static int StoredGold() {
        UserData data;
        return StoredSlot("GameData", data) ? data.gold : -1;
    }
};

} // namespace result_flow
