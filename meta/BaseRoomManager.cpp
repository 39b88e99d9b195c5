/*
 * Carries a visit to the base room from entry to leaving, and works out whether the base is open
 * and what it can still offer. Load notes the unlock state, and IsNewOpen later measures progress
 * against that note. Enter makes the room if needed, swaps camera and screen, and keeps its mode
 * in prevMode; Exit reads prevMode to choose the way out, so it relies on an Enter before it.
 * getSubItem is set ahead of an entry and is back at 0 when Enter returns, even if the room could
 * not be made.
 */
#include "meta/BaseRoomManager.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/store/SettingsStore.h"
#include "meta/BaseRoom.h"
#include "meta/UIBaseRoom.h"

#include <algorithm>

void BaseRoomManager::Reflect(TypeBuilder<BaseRoomManager>& t) {
    t.Field("unlockLv", &BaseRoomManager::unlockLv);
    t.Field("unlockRvRewardGold", &BaseRoomManager::unlockRvRewardGold);
    t.Field("visitorPopupInterval_A", &BaseRoomManager::visitorPopupInterval_A);
    t.Field("visitorPopupInterval_B", &BaseRoomManager::visitorPopupInterval_B);
}

void BaseRoomManager::Load(std::function<void()> callback) {
    // This is the state at load, not a live value: IsNewOpen needs it to tell a base opened during
    // this run from one that was open already.
    unlockState = Unlock();
    mainCamera = Ref<Camera>(Camera::main());
    if (callback) callback();
}

// Either road is enough: progress in mode 1, or the mere presence of the settings key, whose value
// is not read.
bool BaseRoomManager::Unlock() const {
    if (UserDataManager::instance()->GetModeLastClearStageNo(1) >= unlockLv) return true;
    return SettingsStore::Main().HasKey(kUnlockKey);
}

// Case 2 of the step test takes B; whatever else the test returns falls back to A.
int BaseRoomManager::VisitorPopupInterval() const {
    return UserDataManager::instance()->RvStepTest_Case() == 2 ? visitorPopupInterval_B : visitorPopupInterval_A;
}

// With unlockLv at 20, a run loaded at stage 19 has unlockState false; once stage 20 is cleared
// the first call returns true and sets the flag, so the next returns false.
bool BaseRoomManager::IsNewOpen() {
    if (!Unlock() || unlockState || SettingsStore::Main().HasKey(kUnlockKey)) return false;
    unlockState = true;
    return true;
}

std::vector<int> BaseRoomManager::GetBuyableMainObjectList() const {
    std::vector<int> out;
    const auto* rows = TableManager::instance()->BaseItemInfoList().find(BaseItemType::Main);
    if (!rows) return out;
    const auto& owned = UserDataManager::instance()->MainBaseItemList();
    for (const auto& [index, row] : *rows)
        if (std::find(owned.begin(), owned.end(), index) == owned.end()) out.push_back(index);
    return out;
}

std::vector<int> BaseRoomManager::GetBuyableSubObjectList() const {
    std::vector<int> out;
    const auto* rows = TableManager::instance()->BaseItemInfoList().find(BaseItemType::Sub);
    if (!rows) return out;
    const auto& owned = UserDataManager::instance()->SubBaseItemList();
    for (const auto& [index, row] : *rows) {
        // The cap is tested before each row. With rows 1 to 6 and item 2 owned, 1, 3 and 4 are
        // taken and the loop stops on reaching 5.
        if (static_cast<int>(out.size()) >= kSubOffers) break;
        if (std::find(owned.begin(), owned.end(), index) == owned.end()) out.push_back(index);
    }
    return out;
}

bool BaseRoomManager::CreateRoom() {
    if (baseRoomObject) return true;
    auto prefab = Resources::Load<PrefabAsset>(kRoomPath);
    GameObject* go = prefab ? Prefab::Instantiate(prefab, transform()) : nullptr;
    BaseRoom* room = go ? go->GetComponent<BaseRoom>() : nullptr;
    if (!room) {
        Log::Errorf("BaseRoomManager: the room {} could not be made", kRoomPath);
        // A prefab without a BaseRoom component is removed again, so a failed entry leaves no
        // stray object and the next Enter can try afresh.
        if (go) Object::Destroy(go);
        return false;
    }
    baseRoomObject = Ref<BaseRoom>(room);
    room->Initialize();
    return true;
}

void BaseRoomManager::ShowMainCamera(bool on) {
    if (!mainCamera) mainCamera = Ref<Camera>(Camera::main());
    if (Camera* cam = mainCamera.get()) cam->SetEnabled(on);
}

void BaseRoomManager::PlayLoadingCurtain() {
    if (GameObject* loading = UIManager::instance()->StageLoading()) {
        loading->SetActive(true);
        if (auto* anim = loading->GetComponent<Animation>()) anim->Play("UI_Loading_02");
    }
}

void BaseRoomManager::Enter(int mode) {
    Log::Infof("BaseRoomManager Enter {}", mode);
    prevMode = mode;
    // Tested before the camera and screens change, so a failure leaves the player where they were.
    if (!CreateRoom()) {
        getSubItem = 0;
        return;
    }
    BaseRoom* room = baseRoomObject.get();
    ShowMainCamera(false);
    PlayLoadingCurtain();
    UIManager* ui = UIManager::instance();
    ui->SetBaseRoom();
    room->Enter();
    StageManager* stages = StageManager::instance();
    // A room entered from a result (the unlock popup, a prize in the challenge mode) leaves
    // that stage too: it would otherwise stay loaded behind the room and the lobby after it.
    if (mode == 2 || (mode == 0 && stages->CurrentStage())) stages->ExitStage();
    // In mode 1 with no item won and visitor 5 due, visitor 5 is placed and the invitation opens.
    // With getSubItem at 4 the whole block is skipped. An id of -1 means nobody is due.
    if (mode > 0 && getSubItem == 0) {
        const int id = UserDataManager::instance()->GetCurrentVisitorId();
        if (id != -1) {
            room->GenerateVisitor(id, true);
            if (GameObject* screen = ui->UiBaseRoom())
                if (UIBaseRoom* base = screen->GetComponent<UIBaseRoom>()) base->OpenInvitePopup(mode, id);
        }
    }
    Resources::UnloadUnusedAssets();
    // Cleared last, because the visitor test above still needs it.
    getSubItem = 0;
}

void BaseRoomManager::Exit() {
    ShowMainCamera(true);
    if (prevMode == 2) {
        StageManager::instance()->NextStage(true);
    } else {
        PlayLoadingCurtain();
        UIManager::instance()->SetLobby();
    }
    if (BaseRoom* room = baseRoomObject.get()) room->Exit();
    Resources::UnloadUnusedAssets();
}

// prevMode plays no part here. The current stage is set to the last cleared one, say 12, so that
// NextStage moves on from there; mode and stage number must therefore be set before that call.
void BaseRoomManager::Exit_NextLevel(int mode) {
    ShowMainCamera(true);
    StageManager* stages = StageManager::instance();
    stages->SetCurrentModeNo(mode);
    stages->SetCurrentStageNo(UserDataManager::instance()->GetModeLastClearStageNo(mode));
    stages->NextStage(true);
    if (BaseRoom* room = baseRoomObject.get()) room->Exit();
    Resources::UnloadUnusedAssets();
}
