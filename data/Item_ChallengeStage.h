#pragma once
// One stage of the challenge popup: its position in the set, the cleared mark, and a skip
// button that clears it for a rewarded ad.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class Item_ChallengeStage : public Behaviour {
public:
    // `index`: position in the set from 1; `stageNo`: the stage index it plays.
    void SetInfo(int index, int stageNo);
    void Play_OnClick();
    void SkipAds_OnClick();
    // The cleared mark: plays the stage again in debug mode only.
    void Complete_OnClick();

    Ref<Text> text_No;
    Ref<GameObject> complete;
    Ref<GameObject> doubleBtn, videoIcon;

    // Run time.
    int StageNo = 0;
    bool isSkipAdsClick = false;

    static void Reflect(TypeBuilder<Item_ChallengeStage>& t);
};
