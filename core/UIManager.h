#pragma once
// Owner of the overlay screens (lobby, in-stage screen, home base, loading screen, shop and
// error popups) and of the switches between them; keeps the pools of enemy health bars and
// flying drop items, the inventory badges, the debug controls, and the China edition's
// hooks (splash-ad close, the stage-start skin offer, the gold-help offer).
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Camera;
class UIPlay;
class UITextManager;
class Item_Hp;
class Item_Drop;
class UILobby;

class UIManager : public SceneSingleton<UIManager> {
public:
    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    void Load(std::function<void()> callback) override;

    // Screens.
    void LoadUI();
    void SetLobby();
    void SetPlay(bool isAdd);
    void SetBaseRoom();
    void ShowGold(bool enable);
    void SetLobby(bool enable);

    // Pools.
    void CreateHP();
    Item_Hp* ShowHP(GameObject* target, float ratio);
    void ReturnHP(int instanceID, Item_Hp* item);
    void CreateDropItem();
    // The drop that flies (null when none could be made).
    Item_Drop* DropItem(ItemType itemType, Vector3 startPosition_01, Vector3 startPosition_02, int addGold, int index, bool isUI);
    void ReturnDropItem(Item_Drop* item);

    // Popups and badges.
    void SetErrorPopup(ErrorType errorType);
    void ShowAdsTestPopup(std::function<void(int)> callback);
    void CheckInventoryNoti();

    // In-stage labels (forwarded to the in-stage screen).
    void SetLocalizeUITextOn(LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 pos);
    void SetLocalizeUITextOff(Transform* parent);

    // Debug controls.
    void DebugPrevStage_OnClick();
    void DebugNextStage_OnClick();
    void UIOnOff();
    void ShowMediationDebugger_OnClick();
    void AdsOnOff_OnClick();
    void TestModeOnOff_OnClick();
    void ResetData_OnClick();
    void SetDebug();
    void SetDebugBtns();

    // The stage-start offer check (2 s of real time after a stage starts).
    void CheckStageStartOffer();

    bool IsUIOn() const { return isUIOn; }
    bool IsAdsOn() const { return isAdsOn; }
    bool IsTestModeOn() const { return isTestModeOn; }
    UIPlay* UiPlay() const;
    UITextManager* GetUITextManager() const;
    GameObject* StageLoading() const { return m_stageLoading.get(); }
    UILobby* UiLobby() const;
    GameObject* UiBaseRoom() const { return m_uiBaseRoom.get(); }
    GameObject* UiShopPopup() const { return m_uiShopPopup.get(); }

    // Scene references.
    Ref<Camera> m_uiCamera;
    Ref<GameObject> m_uiCanvas;
    Ref<GameObject> m_uiCanvasAds;
    Ref<Transform> m_itemTransform;
    Ref<GameObject> m_hpItem;
    Ref<GameObject> m_dropItem;
    Ref<Transform> m_trGold;
    Ref<UIPlay> m_uiPlay;
    Ref<UILobby> m_uiLobby;
    Ref<GameObject> m_uiBaseRoom;
    Ref<GameObject> m_uiShopPopup;
    Ref<GameObject> m_gold;
    Ref<GameObject> m_stageLoading;
    Ref<GameObject> m_uiErrorPopup;
    Ref<GameObject> m_uiAdsTestPopup;
    Ref<UITextManager> uiTextManager;
    Ref<GameObject> m_getChNoti;
    Ref<GameObject> m_getHammerNoti;
    std::vector<Ref<GameObject>> m_debugBtns;
    Ref<GameObject> m_moneyObj;
    Ref<GameObject> text_AdsOnOff;
    Ref<GameObject> text_TestModeOnOff;
    Ref<GameObject> m_joystickRoot;
    Ref<GameObject> tolmObj;

    // Run-time state.
    std::vector<Ref<Item_Hp>> m_hpList;
    std::map<int, Ref<Item_Hp>> m_showHpDictionary;
    std::vector<Ref<Item_Drop>> m_dropItemList;
    bool isUIOn = true;
    bool isAdsOn = false;
    bool isTestModeOn = false;
    int StartNum = 0;
    bool isClickDebubStage = false;

    static void Reflect(TypeBuilder<UIManager>& t);

    // Frames the banner request waits for the publisher object (start-up).
    static constexpr int kBannerWaitFrames = 600;

private:
    Routine DebugStep(bool next);
    Routine ShowBannerWhenReady();
    void SetLabel(GameObject* label, const std::string& text);
};
