#pragma once
// Shared moves of the home base's game tests: a returning player's save with the base's state
// (progress, the lobby's unlock, gold, furniture, visitors, characters and punches), the ways
// into the room, and the room's and the screen's parts.
#include "ResultFlowFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/scene/Transform.h"
#include "meta/BaseRoom.h"
#include "meta/BaseRoomManager.h"
#include "meta/Item_BaseMainObject.h"
#include "meta/UIBaseRoom.h"
#include "meta/UIInviteCharacterPopup.h"

#include <algorithm>
#include <vector>

namespace home_base {

inline const char* kBase = "Canvas/Safe/BaseRoom";
inline const char* kInvite = "Canvas/Safe/BaseRoom/Invite";
inline const char* kInviteButton = "Canvas/Safe/BaseRoom/Invite/Panel/Invite";
inline const char* kTurnAway = "Canvas/Safe/BaseRoom/Invite/Panel/Later";
inline const char* kExit = "Canvas/Safe/BaseRoom/Exit";
inline const char* kNextLevel = "Canvas/Safe/BaseRoom/Bottom/NextLevel";
inline const char* kLobbyBase = "Canvas/Safe/Lobby/BottomBar/Tabs/HomeBase";
inline const char* kUnlockPopup = "Canvas/Safe/Play/BaseUnlock";

// What a home base test starts from, in the order its tests name the fields; the base is
// open by the lobby's ad unless a test says. WriteSave takes it as a StartSave.
struct BaseSave {
    int lastCleared = 1;     // mode 1, 3 stars each
    bool unlockByAd = true;  // "unLockBase"
    int gold = 0;
    std::vector<int> mains, subs, visitors;
    int lastVisitor = 0;
    std::vector<int> chars, punches;  // owned besides the starters
    int rvStep = 1;
};

inline bool Has(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

class HomeBase : public result_flow::ResultFlow {
protected:
    virtual BaseSave Save() const { return {}; }

    void BeforeSceneLoads() override {
        const BaseSave s = Save();
        WriteSave({.gold = s.gold, .chs = s.chars, .punches = s.punches, .lastCleared = s.lastCleared,
                   .unlockByAd = s.unlockByAd, .mains = s.mains, .subs = s.subs, .visitors = s.visitors,
                   .lastVisitor = s.lastVisitor, .rvStep = s.rvStep});
    }

    static BaseRoomManager* Base() { return BaseRoomManager::instance(); }
    static BaseRoom* Room() { return Base()->BaseRoomObject(); }
    static UIBaseRoom* Screen() { return Find(kBase)->GetComponent<UIBaseRoom>(); }
    static Camera* RoomCamera() { return Room() ? Room()->BaseRoomCamera() : nullptr; }
    static UIInviteCharacterPopup* Invite() { return Find(kInvite)->GetComponent<UIInviteCharacterPopup>(); }
    static std::string PictureName(const char* path) {
        Image* image = Find(path)->GetComponent<Image>();
        return image && image->sprite ? image->sprite->name : "";
    }

    static bool InRoom() { return IsActive(kBase) && Room() && Room()->gameObject()->activeInHierarchy(); }
    // Until the room is shown and the loading curtain has gone.
    static bool WaitForRoom(int frames = 120) {
        const bool ok = StepUntil([] { return InRoom() && !IsActive("Canvas/Loading"); }, frames);
        Step(2);
        return ok;
    }
    static bool WaitForLobby(int frames = 200) {
        const bool ok =
            StepUntil([] { return IsActive("Canvas/Safe/Lobby") && !InRoom() && !IsActive("Canvas/Loading"); }, frames);
        Step(2);
        return ok;
    }
    static bool WaitForInvite(int frames = 200) {
        const bool ok = StepUntil([] { return IsActive(kInvite) && !IsActive("Canvas/Loading"); }, frames);
        Step(2);
        return ok;
    }
    // Until the publisher kit's values are in (the step experiment's variant among them).
    static bool WaitForConfig() { return StepUntil([] { return User()->PlayerConfigRead(); }, 200); }
    // The result's chain up to its buttons, declining the popups on the way (mode unlocks,
    // group clears).
    static bool ChainThrough(int frames = 600) {
        for (int f = 0; f < frames; ++f) {
            if (ResultChainEnded()) {
                StepSeconds(0.6f);
                return true;
            }
            for (const char* close : {"Canvas/Safe/Play/ModeFreeUnLock/Panel/Later", "Canvas/Safe/Play/ModeUnLock/Panel/Later",
                                      "Canvas/Safe/Play/GroupClear/Panel/Continue"})
                if (IsActive(close)) {
                    Tap(close);
                    break;
                }
            Step(1);
        }
        return false;
    }
    // The lobby's home-base tab, once the lobby is up.
    static bool EnterFromLobby() { return WaitForLobby() && Tap(kLobbyBase) && WaitForRoom(); }

    // The main object's buy cell, or null.
    static Item_BaseMainObject* MainCell(int index) {
        for (auto& c : Screen()->item_baseMainObjects)
            if (Item_BaseMainObject* cell = c.get(); cell && cell->CurItemIndex() == index) return cell;
        return nullptr;
    }
    static std::vector<int> VisibleMainCells() {
        std::vector<int> out;
        for (auto& c : Screen()->item_baseMainObjects)
            if (Item_BaseMainObject* cell = c.get(); cell && cell->gameObject()->activeInHierarchy())
                out.push_back(cell->CurItemIndex());
        std::sort(out.begin(), out.end());
        return out;
    }
    static Vector3 RigLocal() { return Room()->Rig()->localPosition(); }
    // Until the camera has come to rest on its targets.
    static void SettleCamera() {
        StepUntil(
            [] {
                BaseRoom* r = Room();
                return Vec::Distance(r->Rig()->position(), r->cameraTargetPosition) < 0.01f &&
                       std::abs(RoomCamera()->orthographicSize - r->cameraTargetZoom) < 0.01f;
            },
            240);
    }
    static UserBaseItemData StoredBase() {
        UserBaseItemData b;
        EXPECT_TRUE(StoredSlot("GameBaseItemData", b));
        return b;
    }
};

} // namespace home_base
