/*
 * Builds a mode's stage list as one cell per group, fills the title and totals, and scrolls to the
 * group that matters. The object has to be active and the stage manager's mode set before Open is
 * called. Open reuses cells only while the panel stays active on the same mode; disabling it
 * destroys them, so the next visit builds the list afresh. Choosing a stage hands its number to
 * the stage manager and leaves a request for the lobby.
 */
#include "data/UIStageGroupPopup.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/CloneListCell.h"
#include "data/Item_Group.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "data/UIStageMode.h"
#include "data/UserDataManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

void UIStageGroupPopup::Reflect(TypeBuilder<UIStageGroupPopup>& t) {
    t.Field("text_Title", &UIStageGroupPopup::text_Title);
    t.Field("text_StageCount", &UIStageGroupPopup::text_StageCount);
    t.Field("text_StarCount", &UIStageGroupPopup::text_StarCount);
    t.Field("tr_content", &UIStageGroupPopup::tr_content);
    t.Field("item_Group", &UIStageGroupPopup::item_Group);
    t.Field("item_ComingSoon", &UIStageGroupPopup::item_ComingSoon);
    t.Field("scrollRect", &UIStageGroupPopup::scrollRect);
    t.Method("Close_OnClick", &UIStageGroupPopup::Close_OnClick);
    t.Method("SelectStage", &UIStageGroupPopup::SelectStage);
}

void UIStageGroupPopup::Open(int mode) {
    // Emptying the list on a mode change forces the rebuild below; cells of another mode must not
    // be refreshed in place.
    if (mode != stageMode) item_Groups.clear();
    stageMode = mode;
    UserDataManager* user = UserDataManager::instance();
    UILobby* lobby = UIManager::instance()->UiLobby();
    UIStageMode* modes = lobby ? lobby->UiStageMode() : nullptr;
    if (Text* t = text_Title.get()) t->text = modes ? modes->ModeTitle() : std::string();
    if (Text* t = text_StageCount.get())
        t->text = fmt::format("{}/{}", user->GetModeLastClearStageNo(mode), TableManager::instance()->GetModeStageCount(mode));
    if (Text* t = text_StarCount.get()) t->text = fmt::format("{}", user->GetModeAllRate(mode));
    if (!item_Groups.empty()) RefreshStageList();
    else SetStageList();
    // A requested stage wins over the next one to play and is used once: the reset lets the
    // following Open fall back to normal progress.
    const int focus = scrollToStageNo > 0 ? scrollToStageNo : NextStageToPlay();
    scrollToStageNo = 0;
    ScrollToStage(focus);
}

void UIStageGroupPopup::ClearContent() {
    // Loops over a copy of the child list, so destroying cells cannot disturb the iteration.
    if (Transform* content = tr_content.get())
        for (Transform* child : std::vector<Transform*>(content->children())) Object::Destroy(child->gameObject());
    item_Groups.clear();
}

void UIStageGroupPopup::SetStageList() {
    ClearContent();
    Transform* content = tr_content.get();
    GameObject* templ = item_Group.get();
    if (!content || !templ) return;
    // Group cells go by position: the table's groups of a mode are numbered 1 .. n.
    const size_t groups = TableManager::instance()->GetModeGroups(StageManager::instance()->CurrentModeNo()).size();
    for (size_t n = 1; n <= groups; ++n) {
        Item_Group* cell = CloneListCell<Item_Group>(templ, content);
        if (!cell) continue;
        cell->SetInfo(static_cast<int>(n));
        item_Groups.emplace_back(cell);
    }
    // Added last to sit below the groups. It is not kept in item_Groups, so a refresh passes over
    // it, while ClearContent still removes it as a child of the content.
    if (GameObject* soon = item_ComingSoon.get())
        if (GameObject* go = Prefab::Clone(soon, content)) go->SetActive(true);
}

void UIStageGroupPopup::RefreshStageList() {
    for (size_t k = 0; k < item_Groups.size(); ++k)
        if (Item_Group* cell = item_Groups[k].get()) cell->SetInfo(static_cast<int>(k) + 1);
}

// With 50 stages and 12 cleared last this gives 13; with all 50 cleared, 51 is past the count and
// it wraps to 1.
int UIStageGroupPopup::NextStageToPlay() const {
    const int count = TableManager::instance()->GetModeStageCount(stageMode);
    const int next = UserDataManager::instance()->GetModeLastClearStageNo(stageMode) + 1;
    return next > count ? 1 : next;
}

void UIStageGroupPopup::ScrollToStage(int stageNo) {
    ScrollRect* list = scrollRect.get();
    auto* content = tr_content ? dynamic_cast<RectTransform*>(tr_content.get()) : nullptr;
    if (!list || !content) return;
    const int group = TableManager::instance()->ModeStageGroupNo(stageMode, stageNo);
    // Lay out the cells made this frame before reading where they are.
    Canvas::ForceUpdateCanvases();
    // Stays 0 when no cell matches the group, which sends the list to its top.
    float top = 0;
    for (const Ref<Item_Group>& ref : item_Groups)
        if (Item_Group* cell = ref.get(); cell && cell->groupNo == group) {
            if (auto* rt = dynamic_cast<RectTransform*>(cell->transform())) {
                const Rect r = rt->rect();
                // The cell's top edge below the content's top edge, in content units.
                const float cellTop = rt->localPosition().y + r.y + r.height;
                const Rect c = content->rect();
                // With the content's top edge at 0 and the cell's at -300, top becomes 300: the
                // distance the content must move up.
                top = (c.y + c.height) - cellTop;
            }
            break;
        }
    auto* view = list->viewport ? list->viewport.get() : dynamic_cast<RectTransform*>(list->transform());
    // The furthest the content can scroll: 1000 units of content in a 600 unit view leave 400, so
    // a top of 700 is clamped to 400. Content shorter than the view gives 0, which also keeps the
    // clamp's bounds in order.
    const float hidden = view ? std::max(0.0f, content->rect().height - view->rect().height) : 0.0f;
    Vector2 p = content->anchoredPosition();
    p.y = std::clamp(top, 0.0f, hidden);
    content->SetAnchoredPosition(p);
    // Leftover scroll momentum would otherwise carry the list away from the position just set.
    list->StopMovement();
}

void UIStageGroupPopup::SelectStage(int stageNo) {
    StageManager* sm = StageManager::instance();
    sm->SetStageNo(stageNo);
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->gotoMod = sm->CurrentModeNo();
    // Comes last because deactivating runs OnDisable, which destroys the cells.
    gameObject()->SetActive(false);
}

// The lobby's Init hides this panel and brings the mode list back, so nothing is closed here.
void UIStageGroupPopup::Close_OnClick() {
    if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->Init();
}

void UIStageGroupPopup::OnDisable() { ClearContent(); }
