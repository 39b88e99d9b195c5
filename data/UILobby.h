#pragma once
// The lobby root: the screen between stages. Its main tab is the mode list (UIStageMode,
// with the challenge panel); from there the player plays on or opens a mode's stage list
// (UIStageGroupPopup). The bottom bar leads to the inventory, the home base and the shop,
// the top bar to the settings and the money panel; in debug mode a button opens the list of
// test stages. The screen manager shows the lobby and calls Init() every time it opens.
//
// Panels that later screens provide (settings, inventory, shop, home base, money panel) are
// plain object references: while one is absent its button does nothing.
//
// Three requests carry over from one lobby visit to the next (0 = none), each cleared once
// the mode list has acted on it:
//   gotoMod       reopen the stage list of the mode being played (set when a stage is chosen
//                 from a list, by the group-clear popup and by the challenge cells);
//   lobyGotoMode  open the stage list of that mode (set before a visit to the home base);
//   gotoPlayMode  play on in that mode (set by the mode unlock popups and the home base).
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class UIStageMode;
class UIStageGroupPopup;
class UIStageTestPopup;

class UILobby : public Behaviour {
public:
    void Init();
    // The mode tab of the bottom bar.
    void Mode_OnClick() { Init(); }
    void SetModeSelected(ModeType modeType);
    void AllOff();
    void OpenSetting_OnClick();
    void InventoryCh_OnClick();
    void InventoryPunch_OnClick();
    void BaseRoom_OnClick();
    // The locked home-base button: unlock it for a rewarded ad.
    void OnClickBase();
    void OnClickMoney();
    // Play on: the stage after the last cleared one of `mode` (stage 1 when all are cleared).
    void ModePlay_OnClick(int mode);
    // The stage list of an ordinary mode.
    void ModeStage_OnClick(int mode);
    void Shop_OnClick();
    void InAppOnOff();
    void SetInAppProduct();
    void SetDebugMode();
    void TestMode_OnClick();

    int GotoMode() const { return gotoMod; }
    void SetGotoMode(int mode) { gotoMod = mode; }
    int LobyGotoMode() const { return lobyGotoMode; }
    void SetLobyGotoMode(int mode) { lobyGotoMode = mode; }
    int GotoPlayMode() const { return gotoPlayMode; }
    void SetGotoPlayMode(int mode) { gotoPlayMode = mode; }
    UIStageMode* UiStageMode() const;
    UIStageGroupPopup* UiStageGroupPopup() const;
    UIStageTestPopup* UiStageTestPopup() const;
    GameObject* UiPopupSetting() const { return uiPopupSetting.get(); }
    GameObject* UiInventoryPopup() const { return uiInventoryPopup.get(); }

    // Scene references.
    Ref<UIStageMode> uiStageMode;
    Ref<GameObject> uiPopupSetting;
    Ref<UIStageGroupPopup> uiStageGroupPopup;
    Ref<GameObject> uiInventoryPopup;
    Ref<UIStageTestPopup> uiStageTestPopup;
    // Highlight of each bottom tab, entry t - 1 for ModeType t (Mode, InvenCh, InvenPunch, BaseRoom).
    std::vector<Ref<GameObject>> modeTypeSelected;
    Ref<GameObject> baseRoomUnlock;
    Ref<GameObject> baseVideoImage;
    Ref<GameObject> removeAds;
    Ref<GameObject> btn_TestMode;
    Ref<GameObject> moneyBtn;
    // The shop tab of the bottom bar: like the remove-ads button, only where purchases are on.
    Ref<GameObject> shopBtn;

    // Requests (see the top of this file).
    int gotoMod = 0;
    int lobyGotoMode = 0;
    int gotoPlayMode = 0;

    static void Reflect(TypeBuilder<UILobby>& t);

private:
    void OpenInventory(ItemType itemType);
};
