#pragma once
// The debug list of test stages (debug mode with the test-mode toggle on): one cell per
// test stage, 1 .. StageManager::testModeStageCount; a tap plays it in mode 0.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Item_TestStage;

class UIStageTestPopup : public Behaviour {
public:
    void Open();
    void SetStageList();
    void SelectStage(int stageNo);
    void Close_OnClick();

    const std::vector<Ref<Item_TestStage>>& ItemStages() const { return item_Stages; }

    // Scene references.
    Ref<Transform> tr_content;
    Ref<GameObject> item_TestStage;

    // Run time.
    std::vector<Ref<Item_TestStage>> item_Stages;

    static void Reflect(TypeBuilder<UIStageTestPopup>& t);
};
