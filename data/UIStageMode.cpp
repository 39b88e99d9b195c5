/*
 * Fills the mode cards with stars, gauges, next stage and locks, and passes their button taps on
 * to the lobby. Init reads the star totals from UserDataManager and TableManager into fields, then
 * SetModeInfo draws the cards from those fields, so Init has to run again for newly earned stars
 * to show. SetModeInfo ends by carrying out requests left on the lobby, which go through the same
 * click handlers as a tap. Mode 3 takes its own path throughout, to the challenge panel instead of
 * the lobby's list.
 */
#include "data/UIStageMode.h"

#include "core/GameManager.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "data/TableManager.h"
#include "data/UIChallengeMode.h"
#include "data/UILobby.h"
#include "data/UIStageGroupPopup.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/KavoManager.h"
#include "services/MarloKit.h"

#include <fmt/format.h>

void UIStageMode::Reflect(TypeBuilder<UIStageMode>& t) {
    t.Field("image_Gauge_1", &UIStageMode::image_Gauge_1);
    t.Field("image_Gauge_2", &UIStageMode::image_Gauge_2);
    t.Field("image_Gauge_4", &UIStageMode::image_Gauge_4);
    t.Field("text_StarCount_1", &UIStageMode::text_StarCount_1);
    t.Field("text_StarCount_2", &UIStageMode::text_StarCount_2);
    t.Field("text_StarCount_4", &UIStageMode::text_StarCount_4);
    t.Field("text_NextStage_1", &UIStageMode::text_NextStage_1);
    t.Field("text_NextStage_2", &UIStageMode::text_NextStage_2);
    t.Field("text_NextStage_4", &UIStageMode::text_NextStage_4);
    t.Field("text_Mode_Titles", &UIStageMode::text_Mode_Titles);
    t.Field("modeLocks", &UIStageMode::modeLocks);
    t.Field("uiChallengeMode", &UIStageMode::uiChallengeMode);
    t.Field("mode2Btn", &UIStageMode::mode2Btn);
    t.Field("mode4Btn", &UIStageMode::mode4Btn);
    t.Field("mode2VideoIcon", &UIStageMode::mode2VideoIcon);
    t.Field("mode4VideoIcon", &UIStageMode::mode4VideoIcon);
    t.Method("Init", &UIStageMode::Init);
    t.Method("ModeStage_OnClick", &UIStageMode::ModeStage_OnClick);
    t.Method("ModePlay_OnClick", &UIStageMode::ModePlay_OnClick);
    t.Method("UnLockMode_OnClick", &UIStageMode::UnLockMode_OnClick);
}

namespace {
UILobby* Lobby() { return UIManager::instance()->UiLobby(); }

// Writes the stars as a fraction and fills the gauge by the same ratio: 45 of 120 gives "45/120"
// and a fill of 0.375. Label and gauge are checked separately, so a card may have just one of
// them.
void SetStars(const Ref<Text>& label, const Ref<Image>& gauge, int earned, int available) {
    if (Text* t = label.get()) t->text = fmt::format("{}/{}", earned, available);
    // A mode without rows has nothing to fill.
    if (Image* g = gauge.get()) g->SetFillAmount(available > 0 ? static_cast<float>(earned) / static_cast<float>(available) : 0.0f);
}

// The stage play-on starts: the one after the last cleared, or 1 again once all are cleared.
void SetNextStage(const Ref<Text>& label, int mode) {
    Text* t = label.get();
    if (!t) return;
    // With 40 stages in the mode, a last clear of 12 shows 13, while a last clear of 40 gives 41,
    // which is past the end and shows 1.
    const int next = UserDataManager::instance()->GetModeLastClearStageNo(mode) + 1;
    t->text = fmt::format("{}", next > TableManager::instance()->GetModeStageCount(mode) ? 1 : next);
}
} // namespace

UIChallengeMode* UIStageMode::UiChallengeMode() const { return uiChallengeMode.get(); }

void UIStageMode::Init() {
    UserDataManager* user = UserDataManager::instance();
    TableManager* tables = TableManager::instance();
    const bool debug = GameManager::instance()->IsDebugMode();
    // Entry i belongs to mode i + 1, so the skipped mode 3 still occupies entry 2. Debug mode
    // hides the locks without saving an unlock.
    for (size_t i = 0; i < modeLocks.size(); ++i) {
        const int mode = static_cast<int>(i) + 1;
        if (mode == 3) continue; // the challenge panel keeps a lock of its own
        if (GameObject* lock = modeLocks[i].get()) lock->SetActive(user->GetUnLockMode(mode) == 0 && !debug);
    }
    // The totals must be in the fields before SetModeInfo below, which draws from them and fetches
    // no totals itself.
    mode_1_getRate = user->GetModeAllRate(1);
    mode_2_getRate = user->GetModeAllRate(2);
    mode_4_getRate = user->GetModeAllRate(4);
    mode_1_baseRate = tables->GetModeRateAllCount(1);
    mode_2_baseRate = tables->GetModeRateAllCount(2);
    mode_4_baseRate = tables->GetModeRateAllCount(4);
    SetModeInfo();
    SetChallengeMode();
    if (KavoManager* kavo = KavoManager::instance.get()) {
        // The same ad name is used by UnLockMode_OnClick, so the buttons are checked against the
        // ad they will show.
        kavo->CheckAdReady("mission_mfzs", mode2Btn.get(), mode2VideoIcon.get());
        kavo->CheckAdReady("mission_mfzs", mode4Btn.get(), mode4VideoIcon.get());
    }
}

void UIStageMode::SetModeInfo() {
    SetStars(text_StarCount_1, image_Gauge_1, mode_1_getRate, mode_1_baseRate);
    SetStars(text_StarCount_2, image_Gauge_2, mode_2_getRate, mode_2_baseRate);
    SetStars(text_StarCount_4, image_Gauge_4, mode_4_getRate, mode_4_baseRate);
    SetNextStage(text_NextStage_1, 1);
    SetNextStage(text_NextStage_2, 2);
    SetNextStage(text_NextStage_4, 4);
    UILobby* lobby = Lobby();
    if (!lobby) return;
    // Each request is cleared before it is acted on, so a request can never fire twice.
    if (int mode = lobby->gotoMod; mode != 0) {
        lobby->gotoMod = 0;
        StageManager* sm = StageManager::instance();
        // Back from a stage chosen in a list: the list opens on the group of that stage.
        UIStageGroupPopup* list = lobby->UiStageGroupPopup();
        // Has to be set before the click handler, because the list reads it while it opens.
        if (list) list->scrollToStageNo = sm->CurrentStageNo();
        ModeStage_OnClick(sm->CurrentModeNo());
        if (list) list->scrollToStageNo = 0; // the challenge opens no list and leaves none for later
    }
    // The three requests are tested independently and in this order, so more than one can be
    // carried out in a single pass.
    if (int mode = lobby->lobyGotoMode; mode != 0) {
        lobby->lobyGotoMode = 0;
        ModeStage_OnClick(mode);
    }
    if (int mode = lobby->gotoPlayMode; mode != 0) {
        lobby->gotoPlayMode = 0;
        ModePlay_OnClick(mode);
    }
}

// Keeps the card's title for ModeTitle(). A mode without a title entry leaves the previous title
// in place.
void UIStageMode::RememberTitle(int mode) {
    const size_t i = static_cast<size_t>(mode - 1);
    if (mode >= 1 && i < text_Mode_Titles.size())
        if (Text* t = text_Mode_Titles[i].get()) modeTitle = t->text;
}

void UIStageMode::ModeStage_OnClick(int mode) {
    if (mode == 3) {
        if (UIChallengeMode* challenge = uiChallengeMode.get()) challenge->Play_OnClick();
        return;
    }
    // The title is stored before the lobby is called, so whatever opens from that call can already
    // read it.
    RememberTitle(mode);
    if (UILobby* lobby = Lobby()) lobby->ModeStage_OnClick(mode);
}

void UIStageMode::ModePlay_OnClick(int mode) {
    if (mode == 3) {
        if (UIChallengeMode* challenge = uiChallengeMode.get()) challenge->Play_OnClick();
        return;
    }
    RememberTitle(mode);
    if (UILobby* lobby = Lobby()) lobby->ModePlay_OnClick(mode);
}

void UIStageMode::UnLockMode_OnClick(int mode) {
    KavoManager* kavo = KavoManager::instance.get();
    if (!kavo) return;
    // The ad may finish after this list is gone. The callback therefore holds a Ref and tests it
    // before use, while the unlock itself is saved either way.
    Ref<UIStageMode> self(this);
    kavo->OnShowAd("mission_mfzs", [self, mode] {
        MarloKit::LogEvent("UnLockMode", {{"ModeNo", std::to_string(mode)}});
        UserDataManager::instance()->SaveUnLockMode(mode);
        // A full Init is needed to hide the lock, as the lock states are set nowhere else. It also
        // runs SetModeInfo, and with it any request waiting on the lobby.
        if (UIStageMode* modes = self.get()) modes->Init();
    });
}

void UIStageMode::SetChallengeMode() {
    if (UIChallengeMode* challenge = uiChallengeMode.get()) challenge->SetModeInfo();
}
