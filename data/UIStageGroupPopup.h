#pragma once
// A mode's stage list: a scrolling column of group cells (Item_Group), each with its
// background and stage cells, closed by a "coming soon" cell. It is built afresh every time
// it opens (hiding it destroys the cells) and opens scrolled to the group of the stage to
// play, or of the stage just played when the player comes back from it.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Item_Group;
class ScrollRect;
class Text;

class UIStageGroupPopup : public Behaviour {
public:
    void Open(int mode);
    void SetStageList();
    void RefreshStageList();
    // A stage cell was tapped: play it, and come back to this list afterwards.
    void SelectStage(int stageNo);
    void Close_OnClick();
    // Scrolls so that the group holding the stage starts at the top of the view.
    void ScrollToStage(int stageNo);

    int StageMode() const { return stageMode; }
    const std::vector<Ref<Item_Group>>& ItemGroups() const { return item_Groups; }

    // Scene references.
    Ref<Text> text_Title, text_StageCount, text_StarCount;
    Ref<Transform> tr_content;
    Ref<GameObject> item_Group;
    // Optional: the last cell of the list, after every group.
    Ref<GameObject> item_ComingSoon;
    Ref<ScrollRect> scrollRect;

    // Run time.
    std::vector<Ref<Item_Group>> item_Groups;
    int stageMode = 1;
    // Set by the mode list before it reopens the list for a stage just played (0: none).
    int scrollToStageNo = 0;

    void OnDisable() override;
    static void Reflect(TypeBuilder<UIStageGroupPopup>& t);

private:
    void ClearContent();
    // The stage that play-on would start: the one after the last cleared (1 when all are).
    int NextStageToPlay() const;
};
