#pragma once
// The in-stage screen. During play: the launches left, the joystick with its hints, the skip,
// replay and exit buttons, speech labels over characters. At the outcome it becomes the
// result screen: stars and gold for a clear, then the popup chain (reward step, mode
// unlock, group clear), then the buttons to go on, retry, or multiply the gold for a
// rewarded ad; for a fail, retry and skip. It decides where the player goes next.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class LaunchJoystick;
class RectTransform;
class TesselLocalizeText;
class Animation;

class UIPlay : public Behaviour {
public:
    void Init();
    void SetMissileCount(int count);
    void SetMissiles(int count);
    void ShowButtonSkipStage(bool show);
    void SetDrawJoystick(bool enable);
    void OnJoystickInfo(bool enable);
    LaunchJoystick* Joystick() const;
    void StageResult(bool clear, int rating);
    void OffGameResult();
    void OnPlayExit();
    void SetClickClearUI(bool isUnLodk, bool isShop);
    void AniEndEvent_Result(int value);
    void SetLocalizeInGameText(LocalizeUITextType type, Transform* parent, const std::string& keyword, Vector3 pos);
    void SetLocalizeInGameTextOff(Transform* parent);
    // A label whose marker has gone (its person or stage destroyed) is hidden like one
    // turned off.
    void LateUpdate() override;
    // The stage-start skin offer of the China edition (opened by the screen manager).
    void ShowSkinOffer();

    // Buttons.
    void PlayExit_OnClick();
    void RePlayStage_OnClick();
    void SkipStage_OnClick();
    void RetryStage_OnClick(int fail);
    void NextStage_OnClick();
    void ClearAddGoldReward_OnClick();
    void NextStage();

    bool IsClickClearUI() const { return isClickClearUI; }
    // Counts results and stage loads: a delayed step of one result does nothing on the next.
    int ResultSerial() const { return resultSerial; }
    // The longest wait for the multiplied gold's coins before the next stage (seconds).
    static constexpr float kMaxGoldWait = 4.0f;

    // Scene references.
    Ref<GameObject> m_gameResultClear, m_gameResultFail;
    std::vector<Ref<GameObject>> m_gameResultStar;
    Ref<RectTransform> image_MissileBg;
    std::vector<Ref<GameObject>> m_missiles, m_imgMissiles;
    Ref<LaunchJoystick> m_joystick;
    Ref<GameObject> m_fingerTutorial, m_joystickText;
    Ref<GameObject> m_Item;
    Ref<Transform> trInGameText;
    Ref<GameObject> item_InGameText, item_InGameTextBubble;
    Ref<GameObject> uiButtonSkipStage, uiButtonSkipStageVideoImage;
    Ref<GameObject> uiButtonSkipStageResult, uiButtonSkipStageResultVideoImage;
    Ref<GameObject> uiButtonRePlayStage;
    Ref<GameObject> uiButtonClearAddGold;
    Ref<GameObject> uiButtonClearAddGold_Old, uiButtonClearAddGold_OldVideoImage;
    Ref<GameObject> uiClearAddGoldType_New, uiClearAddGoldType_NewVideoImage;
    Ref<GameObject> uiClearRetryType_Old, uiClearRetryType_New, uiClearNextType_Old;
    Ref<GameObject> uiButtonNext, uiButtonContinue;
    Ref<GameObject> uiRatePopup, m_uiClearRewardInfo, uiGroupClearPopup, uiModeUnLockPopup, uiModeFreeUnLockPopup,
        uiChallengeModeFreeUnLockPopup, uiBaseUnlockPopup, uiModePrincessUnLockPopup, uiModeFreePrincessUnLockPopup,
        uiItemPopup;
    Ref<GameObject> uiItem;
    Ref<Animation> aniGauge;
    Ref<GameObject> uiSkin;

    // Run-time state.
    bool isClickClearUI = true;
    bool isClearTypeNew = true;
    bool isClearGetGold = false;
    int clearGetGoldValue = 0;
    int playExitClickCount = 0;
    int resultSerial = 0;
    bool resultButtonsReached = false; // the clear's chain of popups is over
    std::vector<Ref<TesselLocalizeText>> inGameTextList;
    // Where the multiplied-gold coins start (the tapped button's position).
    Vector3 lastTapPosition{0, 0, 0};

    static void Reflect(TypeBuilder<UIPlay>& t);

private:
    void ChooseLayout();
    Routine ClearSequence(int rating);
    Routine ShowRewardLater();
    void UnlockCheck();
    Routine UnlockPopupLater(int n, int next);
    void GroupCheck();
    Routine GroupPopupLater(int mode, int group);
    void ShowResultButtons();
    void PayMultipliedGold(Vector3 from);
    void OnMultipliedGoldReward(Vector3 from);
    Routine NextStageLater(int serial);
    bool StageChanging() const;
    void ClearInGameTexts();
    bool PunchInFlight() const;
    int Level() const;
    void LogStageEvent(const char* event) const;
};
