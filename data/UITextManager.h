#pragma once
// The gold counters and the number labels of the result screen.
//
// Gold counters: `m_gold` (the counter over the lobby, the result and the home base) and
// any further counters listed in `m_golds` (other screens' own). Every gold change of the
// save (UserDataManager's AddGold, AddGoldDrop, UseGold) calls RefreshGold, and every
// counter then rolls to the new amount when it is on screen, or shows it at once when not.
//
// Held gold: gold that is already in the save but still flying to the counter as coins
// (the multiplied clear gold). The counters show the save's gold less what is held, and
// each landing coin releases its part, so the counter climbs coin by coin while the save
// never lags behind what the player was told.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Text;
class RollingNumber;

class UITextManager : public Behaviour {
public:
    void RefreshGold();
    void RefreshBaseRoomUnlock();
    void Initialize();
    // Pays `getGold` into the save; the counters roll up to the new amount.
    void AddGold(int getGold);
    void InitClearGoldValue(int goldValue);
    void SetClearGoldValue(int goldValue);
    void SetClearAddGoldValue(int goldValue);
    void SetClearAddGoldDoubleValue();
    void StageNo();
    void SetAds(const std::string& msg);

    // See "Held gold" above.
    void HoldGold(int amount);
    void ReleaseGold(int amount);
    int HeldGold() const { return heldGold; }
    // The amount the counters show (or are rolling to).
    int ShownGold() const { return shownGold; }
    // Nothing held and no counter still rolling: what the save holds is on screen.
    bool GoldSettled() const;

    Ref<Text> m_gold, m_stageNo, m_interTime, m_clearGold, m_clearGoldNext;
    Ref<Text> m_clearAddGold, m_clearAddGold_Old, m_clearAddGoldDoubleValue, m_clearAddGoldDoubleValue_Old;
    Ref<Text> m_baseRoomUnlock;
    std::vector<Ref<Text>> m_golds;

    static void Reflect(TypeBuilder<UITextManager>& t);

private:
    Routine RollClearGold(int goldValue);
    void ShowGoldOn(Text* label, int value, bool roll);
    static void Set(const Ref<Text>& label, const std::string& text);

    int heldGold = 0;
    int shownGold = 0;
    bool goldShown = false; // the first refresh writes at once (start-up)
};
