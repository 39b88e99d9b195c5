/*
 * Advances the reward bar after a stage and, when the bar is full, reveals the item and offers it
 * for an ad. SetInfo either saves a partial step and closes at once, or records the completion and
 * starts StepRoutine, which plays the reveal clip; EndEvent then swaps the silhouette for the
 * item's own picture. The ad button leads to GrantItem and the refusal to NoThanks_OnClick. Apart
 * from the jump into the home base, each way out calls HandBack, which gives control back to the
 * play UI. The rewardType and rewardId set by SetInfo drive all the later steps.
 */
#include "data/UIClearRewardInfo.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/anim/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "meta/BaseRoomManager.h"
#include "meta/KavoManager.h"

#include <fmt/format.h>

void UIClearRewardInfo::Reflect(TypeBuilder<UIClearRewardInfo>& t) {
    t.Field("m_Ani", &UIClearRewardInfo::m_Ani);
    t.Field("m_Ch", &UIClearRewardInfo::m_Ch);
    t.Field("m_Punch", &UIClearRewardInfo::m_Punch);
    t.Field("m_BaseSubItem", &UIClearRewardInfo::m_BaseSubItem);
    t.Field("image_Ch", &UIClearRewardInfo::image_Ch);
    t.Field("image_ChBg", &UIClearRewardInfo::image_ChBg);
    t.Field("image_Punch", &UIClearRewardInfo::image_Punch);
    t.Field("image_PunchBg", &UIClearRewardInfo::image_PunchBg);
    t.Field("image_BaseSubItem", &UIClearRewardInfo::image_BaseSubItem);
    t.Field("image_BaseSubItemBg", &UIClearRewardInfo::image_BaseSubItemBg);
    t.Field("m_Steps", &UIClearRewardInfo::m_Steps);
    t.Field("doubleBtn", &UIClearRewardInfo::doubleBtn);
    t.Field("videoIcon", &UIClearRewardInfo::videoIcon);
    t.Method("SetInfo", &UIClearRewardInfo::SetInfo);
    t.Method("EndEvent", &UIClearRewardInfo::EndEvent);
    t.Method("GetAds_OnClick", &UIClearRewardInfo::GetAds_OnClick);
    t.Method("NoThanks_OnClick", &UIClearRewardInfo::NoThanks_OnClick);
}

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
void ShowImage(const Ref<Image>& image, bool on) {
    if (Image* i = image.get()) i->gameObject()->SetActive(on);
}
// A picture that does not load leaves the image as it was.
bool LoadPicture(const Ref<Image>& image, const std::string& path) {
    // The result tells EndEvent whether the picture is really in place, since it removes the
    // silhouette only then.
    Image* i = image.get();
    if (!i) return false;
    auto sprite = Resources::Load<Sprite>(path);
    if (!sprite) return false;
    i->sprite = sprite;
    return true;
}
} // namespace

void UIClearRewardInfo::HandBack() {
    if (UIPlay* play = UIManager::instance()->UiPlay()) play->SetClickClearUI(true, false);
}

void UIClearRewardInfo::Hide() { gameObject()->SetActive(false); }

void UIClearRewardInfo::SetInfo() {
    // Numbers this showing of the panel, so that an ad callback can tell whether it still belongs
    // to the item on display.
    ++opening;
    granted = false;
    for (auto* g : {&m_Ch, &m_Punch, &m_BaseSubItem}) Show(*g, false);
    for (auto& s : m_Steps) Show(s, false);
    UserDataManager* user = UserDataManager::instance();
    rewardIndex = user->GetRewardIndex();
    const TableRewardInfo* row = rewardIndex ? TableManager::instance()->GetRewardInfo(rewardIndex) : nullptr;
    BaseRoomManager* base = BaseRoomManager::instance();
    // An index of 0 or one with no table row ends here. So does a BaseSub item while the home base
    // is absent or locked; Ch and Punch items do not depend on the base.
    if (!row || (row->itemType == ItemType::BaseSub && !(base && base->Unlock()))) {
        // Nothing the bar can give now: it does not move.
        HandBack();
        Hide();
        return;
    }
    rewardType = row->itemType;
    rewardId = row->id;
    int length = StageManager::instance()->ShowStepClearRewardPopup();
    // With a length of 5, a saved step of 2 becomes 3 and is only stored, while a saved 4 becomes
    // 5 and completes the bar. The min covers a length shorter than the saved progress: a saved 7
    // also gives 5, so the equality test in StepRoutine still holds.
    step = std::min(user->RewardCurrentStep() + 1, length);
    if (step < length) {
        // A partly filled bar is saved, not shown.
        user->SetRewardStep(step);
        HandBack();
        Hide();
        return;
    }
    // The bar is full. The completion is saved before anything of it shows, so a game
    // killed with the panel open keeps the item for the shop.
    user->SaveInvenNoti(rewardType, rewardId);
    user->AddMaxStep(rewardType, rewardId);
    user->RemoveRewardStep();
    if (Image* i = image_Ch.get()) i->fillAmount = 1;
    if (Image* i = image_Punch.get()) i->fillAmount = 1;
    switch (rewardType) {
    case ItemType::Ch:
        // A stock picture fills the image behind the silhouette, since ClearPictures may have
        // emptied it after the last item. It stays if EndEvent cannot load the item's own picture.
        LoadPicture(image_Ch, "Image/Character/Player_01");
        ShowImage(image_ChBg, true);
        Show(m_Ch, true);
        break;
    case ItemType::Punch:
        LoadPicture(image_Punch, "Image/Punch/Missile_01");
        ShowImage(image_PunchBg, true);
        Show(m_Punch, true);
        break;
    case ItemType::BaseSub:
        LoadPicture(image_BaseSubItem, "Image/SubObject/SubObject_01");
        ShowImage(image_BaseSubItemBg, true);
        Show(m_BaseSubItem, true);
        break;
    default:
        break;
    }
    // Partial bars have returned by now, so step equals length here and the routine goes on to the
    // reveal.
    StartCoroutine(StepRoutine(step, length));
    if (KavoManager* k = KavoManager::instance.get()) k->CheckAdReady("box_mfzs", doubleBtn.get(), videoIcon.get());
}

// Steps already earned are simply switched on; the newest one also plays its own animation.
Routine UIClearRewardInfo::StepRoutine(int reached, int length) {
    for (int j = 0; j < reached - 1 && j < static_cast<int>(m_Steps.size()); ++j) Show(m_Steps[static_cast<size_t>(j)], true);
    // The lower bound matters when length is 0: reached is then 0 too, and reached - 1 would index
    // before the first marker. A bar longer than m_Steps just goes without the extra markers.
    if (reached >= 1 && reached - 1 < static_cast<int>(m_Steps.size())) {
        GameObject* marker = m_Steps[static_cast<size_t>(reached - 1)].get();
        if (marker) {
            marker->SetActive(true);
            if (Animation* a = marker->GetComponent<Animation>()) a->Play();
        }
    }
    if (reached == length) {
        Animation* a = m_Ani.get();
        if (!a || !a->Play(kRevealClip)) EndEvent(0); // no clip to wait for: reveal at once
    } else {
        HandBack();
    }
    // The co_await makes this function a coroutine, as its Routine return type needs; there is
    // nothing left to do after the wait.
    co_await NextFrame();
}

// Reveals the item, either through its reflected name or directly from StepRoutine when no clip
// plays. If the table row is absent or its picture does not load, the silhouette stays on, but the
// item's group is still shown. It only changes what is on screen; nothing is granted here.
void UIClearRewardInfo::EndEvent(int) {
    TableManager* tables = TableManager::instance();
    switch (rewardType) {
    case ItemType::Ch:
        if (const TableChInfo* ch = tables->GetChInfo(rewardId))
            if (LoadPicture(image_Ch, "Image/Character/" + ch->image)) ShowImage(image_ChBg, false);
        Show(m_Ch, true);
        break;
    case ItemType::Punch:
        if (const TablePunchInfo* p = tables->GetPunchInfo(rewardId))
            if (LoadPicture(image_Punch, "Image/Punch/" + p->image)) ShowImage(image_PunchBg, false);
        Show(m_Punch, true);
        break;
    case ItemType::BaseSub:
        if (const TableBaseItemInfo* b = tables->GetBaseItemInfo(BaseItemType::Sub, rewardId))
            if (LoadPicture(image_BaseSubItem, "Image/SubObject/" + b->image)) ShowImage(image_BaseSubItemBg, false);
        Show(m_BaseSubItem, true);
        break;
    default:
        break;
    }
}

void UIClearRewardInfo::GetAds_OnClick() {
    KavoManager* k = KavoManager::instance.get();
    if (!k || granted) return;
    Ref<UIClearRewardInfo> self(this);
    // The callback may come after the panel was closed and opened for another item, when rewardId
    // no longer names the item the ad was for. If opening was 3 at the tap and is 4 at the
    // callback, nothing is granted. The granted flag stops a second callback within the same
    // opening.
    int at = opening;
    k->OnShowAd("box_mfzs", [self, at] {
        UIClearRewardInfo* me = self.get();
        if (!me || me->opening != at || me->granted) return;
        me->granted = true;
        me->GrantItem();
    });
}

// Adds the item first, then drops the max-step entry SetInfo stored for it, which is no longer
// needed once the item is owned.
void UIClearRewardInfo::GrantItem() {
    UserDataManager* user = UserDataManager::instance();
    switch (rewardType) {
    case ItemType::Ch:
        user->AddCharacter(rewardId);
        user->RemoveMaxStep(ItemType::Ch, rewardId);
        user->RemoveInvenNoti(ItemType::Ch, rewardId);
        // Equipping comes after adding, because it requires IsHaveCh to confirm that the character
        // is owned.
        if (user->EquipChId() != rewardId && user->IsHaveCh(rewardId)) user->EquipItem(ItemType::Ch, rewardId);
        break;
    case ItemType::Punch:
        user->AddPunch(rewardId);
        user->RemoveMaxStep(ItemType::Punch, rewardId);
        if (user->EquipPunchId() != rewardId && user->IsHavePunch(rewardId)) user->EquipItem(ItemType::Punch, rewardId);
        break;
    case ItemType::BaseSub: {
        user->AddSubBaseItem(rewardId);
        user->RemoveMaxStep(ItemType::BaseSub, rewardId);
        BaseRoomManager* base = BaseRoomManager::instance();
        // The base is checked again here, as the ad ran in between. If it is open, the method
        // returns early and skips the inventory check, ClearPictures and HandBack; otherwise the
        // item is kept and the panel closes the usual way.
        if (base && base->Unlock()) {
            base->getSubItem = rewardId;
            base->Enter(StageManager::instance()->CurrentModeNo() == 3 ? 0 : 2);
            Hide();
            return; // the home base takes over; the result does not come back
        }
        break;
    }
    default:
        break;
    }
    if (UIManager::IsInstance()) UIManager::instance()->CheckInventoryNoti();
    ClearPictures();
    HandBack();
    Hide();
}

// Refusing grants nothing and leaves the entries SetInfo saved for the item in place.
void UIClearRewardInfo::NoThanks_OnClick() {
    ClearPictures();
    Hide();
    HandBack();
}

// The item pictures go; the covering silhouettes keep theirs (they are the scene's pictures,
// and the next completion shows them again).
void UIClearRewardInfo::ClearPictures() {
    for (auto* i : {&image_Ch, &image_Punch, &image_BaseSubItem})
        if (Image* img = i->get()) img->sprite.reset();
}
