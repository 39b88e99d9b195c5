/*
 * Shows one item table at a time as a scrolling list, with both tabs sharing a single content
 * area. Open does the whole switch: it marks the lobby mode and the tab colours, rebuilds the
 * cells, then updates the badges. The tab handlers call it only for the tab that is not open. The
 * Refesh methods update the existing cells in place and leave the list and its scroll position
 * alone.
 */
#include "meta/UIInventoryPopup.h"

#include "core/UIManager.h"
#include "data/CloneListCell.h"
#include "data/TableManager.h"
#include "data/UILobby.h"
#include "data/UserDataManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "meta/Item_Character.h"
#include "meta/Item_Punch.h"

void UIInventoryPopup::Reflect(TypeBuilder<UIInventoryPopup>& t) {
    t.Field("tr_content", &UIInventoryPopup::tr_content);
    t.Field("item_Character", &UIInventoryPopup::item_Character);
    t.Field("item_Punch", &UIInventoryPopup::item_Punch);
    t.Field("btn_TabCh", &UIInventoryPopup::btn_TabCh);
    t.Field("btn_TabPunch", &UIInventoryPopup::btn_TabPunch);
    t.Field("noti_TabCh", &UIInventoryPopup::noti_TabCh);
    t.Field("noti_TabPunch", &UIInventoryPopup::noti_TabPunch);
    t.Method("TabCh_OnClick", &UIInventoryPopup::TabCh_OnClick);
    t.Method("TabPunch_OnClick", &UIInventoryPopup::TabPunch_OnClick);
    t.Method("Close_OnClick", &UIInventoryPopup::Close_OnClick);
    t.Method("RefeshCh", &UIInventoryPopup::RefeshCh);
    t.Method("RefeshPunch", &UIInventoryPopup::RefeshPunch);
}

namespace {
// Scene references may be unset; a missing badge is skipped.
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
// The tab button's own picture takes `colour`.
void Tint(Button* tab, const Color& colour) {
    if (!tab) return;
    if (Graphic* g = tab->GetComponent<Graphic>()) g->color = colour;
}
} // namespace

void UIInventoryPopup::Open(ItemType type) {
    // Stored first, since the tab handlers compare against it to ignore a tap on the open tab.
    itemType = type;
    UserDataManager* user = UserDataManager::instance();
    // The popup also works without a UIManager: the list is still built, and only the lobby mode
    // and the inventory badge are left out.
    UILobby* lobby = UIManager::IsInstance() ? UIManager::instance()->UiLobby() : nullptr;
    const TableManager* tables = TableManager::instance();
    if (type == ItemType::Punch) {
        if (lobby) lobby->SetModeSelected(ModeType::InvenPunch);
        SetTabColours(ItemType::Punch);
        BuildList(item_Punch.get(), tables->PunchInfoList(), item_Hammers);
        SetShown(noti_TabCh, !user->ChNotiList().empty());
        SetShown(noti_TabPunch, false);
    } else {
        if (lobby) lobby->SetModeSelected(ModeType::InvenCh);
        SetTabColours(ItemType::Ch);
        BuildList(item_Character.get(), tables->ChInfoList(), item_Characters);
        SetShown(noti_TabCh, false);
        SetShown(noti_TabPunch, !user->PunchNotiList().empty());
    }
    user->RemoveInvenNoti(type, 0);
    // Comes after the removal above, so that the check sees the badge list already cleared.
    if (UIManager::IsInstance()) UIManager::instance()->CheckInventoryNoti();
}

void UIInventoryPopup::SetTabColours(ItemType open) {
    Button* ch = btn_TabCh.get();
    Button* punch = btn_TabPunch.get();
    if (open == ItemType::Punch) {
        // The test here is needed besides the one in Tint, because the colour is read through the
        // pointer before Tint is called.
        if (ch) Tint(ch, ch->colors.disabledColor);
        if (punch) Tint(punch, punch->colors.selectedColor);
    } else {
        if (ch) Tint(ch, ch->colors.selectedColor);
        if (punch) Tint(punch, punch->colors.disabledColor);
    }
}

void UIInventoryPopup::ClearContent() {
    Transform* content = tr_content.get();
    if (!content) return;
    // Out of the layout at once; gone at the end of the frame.
    for (Transform* child : std::vector<Transform*>(content->children())) {
        child->gameObject()->SetActive(false);
        Object::Destroy(child->gameObject());
    }
    // Back to the top of the list: the scroll position of the content (its anchored
    // position), which for a list is what "zero" means.
    if (auto* rt = dynamic_cast<RectTransform*>(content)) rt->SetAnchoredPosition(Vector2(0, 0));
    else content->SetLocalPosition(Vector3(0));
    // The scroll view is looked for on the direct parent only. Without the stop, a list still
    // gliding from a swipe would carry the new one away from its top.
    if (ScrollRect* scroll = content->parent() ? content->parent()->GetComponent<ScrollRect>() : nullptr)
        scroll->StopMovement();
}

// Cell and Row come as a pair: the cell type must have a SetInfo that accepts the table's row
// type. `live` is one of the two member lists and receives the new cells in table order.
template <typename Cell, typename Row>
void UIInventoryPopup::BuildList(Cell* templ, const std::vector<Row>& rows, std::vector<Ref<Cell>>& live) {
    ClearContent();
    // Both lists are emptied whichever tab opens, because the cells of either kind were children
    // of the content just cleared. This has to come before the loop, as `live` refers to one of
    // them.
    item_Characters.clear();
    item_Hammers.clear();
    Transform* content = tr_content.get();
    if (!templ || !content) return;
    for (const Row& row : rows) {
        Cell* cell = CloneListCell<Cell>(templ->gameObject(), content);
        // A cell that could not be made is skipped, so a position in `live` need not match the row
        // number in the table.
        if (!cell) continue;
        cell->SetInfo(row);
        live.emplace_back(cell);
    }
}

void UIInventoryPopup::TabCh_OnClick() {
    if (itemType != ItemType::Ch) Open(ItemType::Ch);
}

void UIInventoryPopup::TabPunch_OnClick() {
    if (itemType != ItemType::Punch) Open(ItemType::Punch);
}

void UIInventoryPopup::Close_OnClick() {
    if (UIManager::IsInstance())
        if (UILobby* lobby = UIManager::instance()->UiLobby()) lobby->Mode_OnClick();
    gameObject()->SetActive(false);
}

// Does nothing while the punch tab is open, since the character list is empty then; RefeshPunch is
// the mirror case.
void UIInventoryPopup::RefeshCh() {
    for (auto& ref : item_Characters)
        if (Item_Character* cell = ref.get()) cell->Refresh();
}

void UIInventoryPopup::RefeshPunch() {
    for (auto& ref : item_Hammers)
        if (Item_Punch* cell = ref.get()) cell->Refresh();
}
