/*
 * Writes gold amounts and result figures to text labels, rolling them where a label carries a
 * RollingNumber. Gold flows one way: UserDataManager changes the save and calls RefreshGold, which
 * subtracts the held part and passes the result to each counter. HoldGold and ReleaseGold move the
 * held part, and GoldSettled tells when both the holding and the rolling are over. The result
 * screen's labels are set by separate calls and do not touch the held gold.
 */
#include "data/UITextManager.h"

#include "core/StageManager.h"
#include "data/NumberFormat.h"
#include "data/RollingNumber.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/BaseRoomManager.h"

#include <fmt/format.h>

void UITextManager::Reflect(TypeBuilder<UITextManager>& t) {
    t.Field("m_gold", &UITextManager::m_gold);
    t.Field("m_golds", &UITextManager::m_golds);
    t.Field("m_stageNo", &UITextManager::m_stageNo);
    t.Field("m_interTime", &UITextManager::m_interTime);
    t.Field("m_clearGold", &UITextManager::m_clearGold);
    t.Field("m_clearGoldNext", &UITextManager::m_clearGoldNext);
    t.Field("m_clearAddGold", &UITextManager::m_clearAddGold);
    t.Field("m_clearAddGold_Old", &UITextManager::m_clearAddGold_Old);
    t.Field("m_clearAddGoldDoubleValue", &UITextManager::m_clearAddGoldDoubleValue);
    t.Field("m_clearAddGoldDoubleValue_Old", &UITextManager::m_clearAddGoldDoubleValue_Old);
    t.Field("m_baseRoomUnlock", &UITextManager::m_baseRoomUnlock);
}

void UITextManager::Set(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}

// A label without a RollingNumber gets plain text. One with it rolls only while active in the
// hierarchy; otherwise the value is set at once.
void UITextManager::ShowGoldOn(Text* label, int value, bool roll) {
    if (!label) return;
    RollingNumber* roller = label->GetComponent<RollingNumber>();
    if (!roller) {
        label->text = FormatN0(value);
        return;
    }
    if (roll && label->gameObject()->activeInHierarchy()) roller->RollTo(static_cast<float>(value));
    else roller->SetValue(static_cast<float>(value));
}

void UITextManager::RefreshGold() {
    // With 1,500 in the save and 300 held, the counters show 1,200. The subtraction is done in 64
    // bits so that it cannot overflow.
    long long target = static_cast<long long>(UserDataManager::instance()->Gold()) - heldGold;
    shownGold = static_cast<int>(target);
    bool roll = goldShown;
    goldShown = true;
    ShowGoldOn(m_gold.get(), shownGold, roll);
    for (auto& label : m_golds) ShowGoldOn(label.get(), shownGold, roll);
}

bool UITextManager::GoldSettled() const {
    if (heldGold != 0) return false;
    auto rolling = [](const Ref<Text>& label) {
        RollingNumber* r = label ? label->GetComponent<RollingNumber>() : nullptr;
        return r && r->IsRolling();
    };
    if (rolling(m_gold)) return false;
    for (auto& label : m_golds)
        if (rolling(label)) return false;
    return true;
}

// Does not redraw. Hold before paying the gold into the save, because the payment calls
// RefreshGold and the counters would otherwise head straight for the full amount.
void UITextManager::HoldGold(int amount) {
    if (amount > 0) heldGold += amount;
}

void UITextManager::ReleaseGold(int amount) {
    // Releasing more than is held stops at 0: with 30 held, releasing 50 leaves 0, not -20, which
    // would show more gold than the save has.
    heldGold = amount >= heldGold ? 0 : heldGold - amount;
    RefreshGold();
}

void UITextManager::RefreshBaseRoomUnlock() {
    BaseRoomManager* base = BaseRoomManager::instance();
    Set(m_baseRoomUnlock, fmt::format("STAGE{}", base ? base->unlockLv : 0));
}

void UITextManager::Initialize() {
    RefreshGold();
    RefreshBaseRoomUnlock();
}

// No refresh is needed here, since AddGoldDrop saves the gold and then calls RefreshGold.
void UITextManager::AddGold(int getGold) { UserDataManager::instance()->AddGoldDrop(getGold); }

void UITextManager::InitClearGoldValue(int goldValue) {
    Set(m_clearGold, FormatN0(goldValue));
    // The roller is given the same value as the text, so that it does not keep an older number.
    if (Text* t = m_clearGold.get())
        if (RollingNumber* r = t->GetComponent<RollingNumber>()) r->SetValue(static_cast<float>(goldValue));
}

void UITextManager::SetClearGoldValue(int goldValue) {
    Set(m_clearGold, "0");
    Set(m_clearGoldNext, FormatN0(goldValue));
    StartCoroutine(RollClearGold(goldValue));
}

Routine UITextManager::RollClearGold(int goldValue) {
    // The wait means the active check below sees the label as it is a frame later, so a label
    // switched on later in the calling frame can still roll.
    co_await NextFrame();
    if (Text* label = m_clearGold.get()) {
        if (RollingNumber* roll = label->GetComponent<RollingNumber>(); roll && label->gameObject()->activeInHierarchy())
            roll->PlayToTime(0, static_cast<float>(goldValue));
        else
            label->text = FormatN0(goldValue);
    }
}

void UITextManager::SetClearAddGoldValue(int goldValue) {
    Set(m_clearAddGold, FormatN0(goldValue));
    Set(m_clearAddGold_Old, FormatN0(goldValue));
    SetClearAddGoldDoubleValue();
}

// Reads the multiplier from StageManager at the time of the call, so it must be called again after
// the multiplier changes.
void UITextManager::SetClearAddGoldDoubleValue() {
    std::string x = fmt::format("X{}", StageManager::instance()->GoldDoubleValue());
    Set(m_clearAddGoldDoubleValue, x);
    Set(m_clearAddGoldDoubleValue_Old, x);
}

void UITextManager::StageNo() { Set(m_stageNo, fmt::format("{}", StageManager::instance()->CurrentStageNo())); }

void UITextManager::SetAds(const std::string& msg) { Set(m_interTime, msg); }
