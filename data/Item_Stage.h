#pragma once
// One stage of a stage list: open (its number and its stars, "Image/StageSelect_{stars}")
// when it is at most one past the last cleared stage of the mode, or in debug mode;
// otherwise locked, and a tap does nothing.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;
class Text;

class Item_Stage : public Behaviour {
public:
    void SetInfo(int stageNo);
    void StageItem_OnClick();

    int StageNo() const { return stageNo; }
    bool IsStageOn() const { return isStageOn; }

    // Scene references.
    Ref<GameObject> stageOn, stageOff;
    Ref<Text> text_StageNo, text_StageNoOff;
    Ref<Image> image_SelectBg;

    // Run time.
    int stageNo = 1;
    bool isStageOn = true;

    static void Reflect(TypeBuilder<Item_Stage>& t);
};
