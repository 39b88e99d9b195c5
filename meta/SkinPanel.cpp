/*
 * Runs a panel that offers one character or punch, free the first time and for a rewarded video
 * afterwards. Each enable raises opening_ and chooses the offer; the delayed button and the video
 * callback carry that number, so they act only on the opening that started them. Get grants the
 * offer and closes the panel, No just closes it, and disabling takes the native ad down. Until the
 * first offer is taken, the settings key stays absent and each opening repeats it.
 */
#include "meta/SkinPanel.h"

#include "core/DelayTimer.h"
#include "data/UserDataManager.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "meta/ItemGrant.h"
#include "meta/KavoManager.h"

void SkinPanel::Reflect(TypeBuilder<SkinPanel>& t) {
    t.Field("icon", &SkinPanel::icon);
    t.Field("get", &SkinPanel::get);
    t.Field("no", &SkinPanel::no);
    t.Field("videoImg", &SkinPanel::videoImg);
    t.Method("OnClickGet", &SkinPanel::OnClickGet);
    t.Method("OnClickNo", &SkinPanel::OnClickNo);
}

namespace {
void SetShown(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

bool FirstOffer() { return !SettingsStore::Main().HasKey(SkinPanel::kFirstShowKey); }

// Shop items not owned (or completed on the bar), and reward-bar items completed on the bar,
// priced with gold or a video.
template <typename Row> bool Candidate(const Row& row, bool owned, bool completed) {
    if (row.priceType != PriceType::Gold && row.priceType != PriceType::Ads) return false;
    // An owned shop item not yet completed is left out, while a reward-bar item not completed is
    // left out even when the player lacks it.
    if (row.getType == ItemGrant::kShop) return completed || !owned;
    return completed;
}

// One of the list, not `last` while another remains; the pick goes to the list's end.
template <typename Row> std::optional<Row> Pick(std::vector<Row>& list, const std::optional<Row>& last) {
    if (list.empty()) return std::nullopt;
    std::optional<Row> left;
    // With ids 3, 5, 8 and last 5, the draw is between 3 and 8, and the list ends as 3, 8, 5. A
    // single remaining item may be offered twice running.
    if (last && list.size() >= 2) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Row& r) { return r.id == last->id; });
        if (it != list.end()) {
            left = *it;
            list.erase(it);
        }
    }
    Row chosen = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    if (left) list.push_back(*left);
    return chosen;
}
} // namespace

void SkinPanel::ChooseOffer() {
    chInfoList.clear();
    punchInfoList.clear();
    // Saved before the reset below. Only the directly preceding opening counts: if that one
    // offered a character, LastTablePunchInfo becomes empty and no punch is held back.
    LastTableChInfo = CurTableChInfo;
    LastTablePunchInfo = CurTablePunchInfo;
    CurTableChInfo.reset();
    CurTablePunchInfo.reset();

    UserDataManager* user = UserDataManager::instance();
    const TableManager* tables = TableManager::instance();
    for (const TableChInfo& row : tables->ChInfoList())
        if (Candidate(row, user->IsHaveCh(row.id), user->IsMaxStepCh(row.id))) chInfoList.push_back(row);
    for (const TablePunchInfo& row : tables->PunchInfoList())
        if (Candidate(row, user->IsHavePunch(row.id), user->IsMaxStepPunch(row.id))) punchInfoList.push_back(row);

    // When both lists have entries, the kind is drawn first, so a longer list does not make its
    // kind more likely.
    bool punches = false;
    if (!chInfoList.empty() && !punchInfoList.empty()) punches = Random::Range(0, 2) == 1;
    else punches = !punchInfoList.empty();
    if (!chInfoList.empty() || !punchInfoList.empty()) {
        if (punches) CurTablePunchInfo = Pick(punchInfoList, LastTablePunchInfo);
        else CurTableChInfo = Pick(chInfoList, LastTableChInfo);
    }
    // The first offer replaces the random pick with a fixed row of the punch table, whatever the
    // player owns. If the table is too short, both offers stay empty and OnEnable closes the
    // panel.
    if (FirstOffer()) {
        CurTableChInfo.reset();
        CurTablePunchInfo.reset();
        if (tables->PunchInfoList().size() > kFirstOfferPunchIndex)
            CurTablePunchInfo = tables->PunchInfoList()[kFirstOfferPunchIndex];
    }

    std::string path;
    if (CurTablePunchInfo) path = "Image/Punch/" + CurTablePunchInfo->image;
    else if (CurTableChInfo) path = "Image/Character/" + CurTableChInfo->image;
    // If the picture does not load, the icon keeps the sprite it had.
    if (!path.empty())
        if (std::shared_ptr<Sprite> picture = Resources::Load<Sprite>(path))
            if (Image* img = icon.get()) img->sprite = picture;
}

void SkinPanel::OnEnable() {
    ++opening_;
    ChooseOffer();
    // Nothing left to offer: no panel, rather than a video for nothing.
    if (!CurTableChInfo && !CurTablePunchInfo) {
        Log::Info("SkinPanel: nothing to offer; the panel closes");
        gameObject()->SetActive(false);
        return;
    }
    // An earlier opening may have left this button visible, so it is hidden again each time.
    SetShown(no, false);
    KavoManager* k = KavoManager::instance.get();
    if (k) {
        k->CheckAdReady(videoImg.get());
        k->OnShowMSG("load_msg");
    }
    // Returning here means the No button is never scheduled for the first offer.
    if (FirstOffer()) {
        SetShown(videoImg, false);
        return;
    }
    Ref<SkinPanel> self(this);
    const int at = opening_;
    DelayTimer::Schedule(this, kNoButtonDelay, [self, at] {
        if (SkinPanel* me = self.get(); me && me->opening_ == at) SetShown(me->no, true);
    }, true);
}

void SkinPanel::OnDisable() {
    if (KavoManager* k = KavoManager::instance.get()) k->OnHideMSG("load_msg");
}

void SkinPanel::GrantOffer() {
    if (granted_ == opening_) return;
    // Marked before granting, so a second call during the same opening grants nothing.
    granted_ = opening_;
    if (CurTablePunchInfo) ItemGrant::Grant(ItemType::Punch, CurTablePunchInfo->id);
    else if (CurTableChInfo) ItemGrant::Grant(ItemType::Ch, CurTableChInfo->id);
}

void SkinPanel::OnClickGet() {
    if (granted_ == opening_) return;
    if (FirstOffer()) {
        GrantOffer();
        Close();
        SettingsStore::Main().SetInt(kFirstShowKey, 1);
        return;
    }
    KavoManager* k = KavoManager::instance.get();
    // Without a KavoManager the click has no effect and the panel stays open.
    if (!k) return;
    Ref<SkinPanel> self(this);
    const int at = opening_;
    // The callback runs only after a successful video, so a failed one leaves the offer open for
    // another try. On a test channel it runs at once. A reward that arrives after the panel has
    // been reopened is dropped, because the offer may have changed.
    k->OnShowAd(kPlacement, [self, at] {
        SkinPanel* me = self.get();
        if (!me || me->opening_ != at) return;
        me->GrantOffer();
        me->Close();
    });
}

void SkinPanel::OnClickNo() { Close(); }

// Deactivating the object leads to OnDisable, which hides the native ad, so neither button has to
// do that itself.
void SkinPanel::Close() { gameObject()->SetActive(false); }
