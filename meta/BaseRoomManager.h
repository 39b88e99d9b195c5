#pragma once
// The home base: whether it is open, and the ways into and out of its room.
//
// The base opens for good once mode 1 has been cleared up to `unlockLv`, or earlier through
// the lobby's ad ("unLockBase" in the settings). The room (Prefab/Base/BaseRoom) is made on
// the first entry and kept; entering hides the stage camera, shows the base screen and, when
// a visitor comes, stands it at the door with the invitation open.
//
// Entry modes: 0 from the lobby (no visitor), 1 a visitor comes and leaving returns to the
// lobby, 2 a visitor comes after a cleared stage and leaving goes on to the next stage. A sub
// object just won on the reward bar (`getSubItem`) comes instead of the visitor, for one entry.
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "meta/BaseRoom.h"

#include <functional>
#include <vector>

class BaseRoomManager : public SceneSingleton<BaseRoomManager> {
public:
    void Load(std::function<void()> callback) override;

    bool Unlock() const;
    int UnlockLv() const { return unlockLv; }
    int UnlockRvRewardGold() const { return unlockRvRewardGold; }
    // Stages between visitor arrivals after clears, by the step experiment.
    int VisitorPopupInterval() const;
    BaseRoom* BaseRoomObject() const { return baseRoomObject.get(); }
    int GetSubItem() const { return getSubItem; }
    void SetGetSubItem(int id) { getSubItem = id; }
    int PrevMode() const { return prevMode; }

    void Enter(int prevMode);
    void Exit();
    // Leaves the room for the stage after the last one cleared in `mode`.
    void Exit_NextLevel(int mode);
    // True once a run, on the first call after progress opened the base during the run (the
    // unlock popup is due); never when the lobby's ad opened it.
    bool IsNewOpen();
    // Main objects' Index keys in table order that the player does not own; sub objects the
    // same, at most three.
    std::vector<int> GetBuyableMainObjectList() const;
    std::vector<int> GetBuyableSubObjectList() const;

    // ---- set in the scene ----
    int unlockLv = 20;
    int unlockRvRewardGold = 300;
    int visitorPopupInterval_A = 5;
    int visitorPopupInterval_B = 3;

    // ---- run time ----
    bool unlockState = false;
    int prevMode = 0;
    Ref<Camera> mainCamera;
    Ref<BaseRoom> baseRoomObject;
    // A sub object just won on the reward bar (0: none), consumed by the next Enter.
    int getSubItem = 0;

    static constexpr const char* kRoomPath = "Prefab/Base/BaseRoom";
    static constexpr const char* kUnlockKey = "unLockBase";
    static constexpr int kSubOffers = 3;

    static void Reflect(TypeBuilder<BaseRoomManager>& t);

private:
    bool CreateRoom();
    void ShowMainCamera(bool on);
    static void PlayLoadingCurtain();
};
