/*
 * Builds the list of test stage cells from a template each time the popup opens, and hides the
 * popup on a choice or on close. Hiding keeps the cells; they are replaced on the next Open.
 */
#include "data/UIStageTestPopup.h"

#include "core/StageManager.h"
#include "data/Item_TestStage.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

void UIStageTestPopup::Reflect(TypeBuilder<UIStageTestPopup>& t) {
    t.Field("tr_content", &UIStageTestPopup::tr_content);
    t.Field("item_TestStage", &UIStageTestPopup::item_TestStage);
    t.Method("Open", &UIStageTestPopup::Open);
    t.Method("Close_OnClick", &UIStageTestPopup::Close_OnClick);
}

void UIStageTestPopup::Open() { SetStageList(); }

void UIStageTestPopup::SetStageList() {
    Transform* content = tr_content.get();
    if (!content) return;
    // Goes through a copy of the child list, so the loop does not depend on a list that destroying
    // children may change.
    for (Transform* child : std::vector<Transform*>(content->children())) Object::Destroy(child->gameObject());
    // Emptied along with the cells, before the template is checked, so no references to old cells
    // remain when nothing can be built.
    item_Stages.clear();
    GameObject* templ = item_TestStage.get();
    if (!templ) return;
    const int count = StageManager::instance()->testModeStageCount;
    for (int n = 1; n <= count; ++n) {
        GameObject* go = Prefab::Clone(templ, content);
        if (!go) continue;
        go->SetActive(true);
        go->transform()->SetLocalScale(Vector3(1));
        Item_TestStage* cell = go->GetComponent<Item_TestStage>();
        if (!cell) continue;
        cell->SetInfo(n);
        item_Stages.emplace_back(cell);
    }
}

// The stage number is not used here; choosing a stage only hides the popup.
void UIStageTestPopup::SelectStage(int) { gameObject()->SetActive(false); }

void UIStageTestPopup::Close_OnClick() { gameObject()->SetActive(false); }
