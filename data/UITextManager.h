#pragma once
// The gold counter and the number labels of the result screen.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>

class Text;
class RollingNumber;

class UITextManager : public Behaviour {
public:
    void RefreshGold();
    void RefreshBaseRoomUnlock();
    void Initialize();
    // Pays `getGold` with the counter rolling up to the new amount.
    void AddGold(int getGold);
    void InitClearGoldValue(int goldValue);
    void SetClearGoldValue(int goldValue);
    void SetClearAddGoldValue(int goldValue);
    void SetClearAddGoldDoubleValue();
    void StageNo();
    void SetAds(const std::string& msg);

    Ref<Text> m_gold, m_stageNo, m_interTime, m_clearGold, m_clearGoldNext;
    Ref<Text> m_clearAddGold, m_clearAddGold_Old, m_clearAddGoldDoubleValue, m_clearAddGoldDoubleValue_Old;
    Ref<Text> m_baseRoomUnlock;

    static void Reflect(TypeBuilder<UITextManager>& t);

private:
    Routine AddGoldRoutine(int oldGold, int newGold);
    Routine RollClearGold(int goldValue);
    static void Set(const Ref<Text>& label, const std::string& text);
};
