#pragma once
// One cell of the debug list of test stages.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class Item_TestStage : public Behaviour {
public:
    void SetInfo(int stageNo);
    // Plays test stage StageNo() (mode 0).
    void StageItem_OnClick();

    int StageNo() const { return stageNo; }

    Ref<Text> text_StageNo;
    int stageNo = 1;

    static void Reflect(TypeBuilder<Item_TestStage>& t);
};
