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

void UITextManager::RefreshGold() { Set(m_gold, FormatN0(UserDataManager::instance()->Gold())); }

void UITextManager::RefreshBaseRoomUnlock() {
    BaseRoomManager* base = BaseRoomManager::instance();
    Set(m_baseRoomUnlock, fmt::format("STAGE{}", base ? base->unlockLv : 0));
}

void UITextManager::Initialize() {
    RefreshGold();
    RefreshBaseRoomUnlock();
}

void UITextManager::AddGold(int getGold) {
    UserDataManager* user = UserDataManager::instance();
    int oldGold = user->Gold();
    int newGold = oldGold + getGold;
    user->AddGoldDrop(getGold);
    StartCoroutine(AddGoldRoutine(oldGold, newGold));
}

Routine UITextManager::AddGoldRoutine(int oldGold, int newGold) {
    co_await NextFrame();
    if (Text* gold = m_gold.get(); gold && gold->gameObject()->activeInHierarchy())
        if (RollingNumber* roll = gold->GetComponent<RollingNumber>()) roll->PlayToTime(static_cast<float>(oldGold), static_cast<float>(newGold));
    RefreshGold();
}

void UITextManager::InitClearGoldValue(int goldValue) { Set(m_clearGold, FormatN0(goldValue)); }

void UITextManager::SetClearGoldValue(int goldValue) {
    Set(m_clearGold, "0");
    Set(m_clearGoldNext, FormatN0(goldValue));
    StartCoroutine(RollClearGold(goldValue));
}

Routine UITextManager::RollClearGold(int goldValue) {
    co_await NextFrame();
    if (Text* label = m_clearGold.get())
        if (RollingNumber* roll = label->GetComponent<RollingNumber>()) roll->PlayToTime(0, static_cast<float>(goldValue));
}

void UITextManager::SetClearAddGoldValue(int goldValue) {
    Set(m_clearAddGold, "0");
    Set(m_clearAddGold_Old, "0");
    Set(m_clearAddGold, FormatN0(goldValue));
    Set(m_clearAddGold_Old, FormatN0(goldValue));
    SetClearAddGoldDoubleValue();
}

void UITextManager::SetClearAddGoldDoubleValue() {
    std::string x = fmt::format("X{}", StageManager::instance()->GoldDoubleValue());
    Set(m_clearAddGoldDoubleValue, x);
    Set(m_clearAddGoldDoubleValue_Old, x);
}

void UITextManager::StageNo() { Set(m_stageNo, fmt::format("{}", StageManager::instance()->CurrentStageNo())); }

void UITextManager::SetAds(const std::string& msg) { Set(m_interTime, msg); }
