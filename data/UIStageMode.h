#pragma once
// The lobby's mode list: a card per ordinary mode (1, 2 and 4) with its star gauge, title,
// lock, stage-list and play-on buttons (and an unlock-by-ad button on the locks of modes 2
// and 4), plus the challenge panel. Filling it also carries out the lobby's pending request
// (UILobby's gotoMod, lobyGotoMode, gotoPlayMode).
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Image;
class Text;
class UIChallengeMode;

class UIStageMode : public Behaviour {
public:
    void Init();
    void SetModeInfo();
    // Both buttons of a mode card; mode 3 opens the challenge popup.
    void ModeStage_OnClick(int mode);
    void ModePlay_OnClick(int mode);
    void UnLockMode_OnClick(int mode);
    void SetChallengeMode();

    UIChallengeMode* UiChallengeMode() const;
    const std::string& ModeTitle() const { return modeTitle; }

    // Scene references.
    Ref<Image> image_Gauge_1, image_Gauge_2, image_Gauge_4;
    Ref<Text> text_StarCount_1, text_StarCount_2, text_StarCount_4;
    // Optional: the stage that play-on starts in each mode ("{0}").
    Ref<Text> text_NextStage_1, text_NextStage_2, text_NextStage_4;
    // Entry m - 1 belongs to mode m; a missing entry is skipped.
    std::vector<Ref<Text>> text_Mode_Titles;
    std::vector<Ref<GameObject>> modeLocks;
    Ref<UIChallengeMode> uiChallengeMode;
    Ref<GameObject> mode2Btn, mode4Btn, mode2VideoIcon, mode4VideoIcon;

    // Run time.
    int mode_1_getRate = 0, mode_2_getRate = 0, mode_4_getRate = 0;
    int mode_1_baseRate = 0, mode_2_baseRate = 0, mode_4_baseRate = 0;
    std::string modeTitle;

    static void Reflect(TypeBuilder<UIStageMode>& t);

private:
    void RememberTitle(int mode);
};
