#pragma once
// What happens when the player comes to own a character or a punch, whichever way: bought
// with gold, for a video, taken from the skin offer, or granted in debug mode. The item is
// added to the owned list, leaves the reward bar's completed list, and is equipped at once;
// inside a stage the equipped character stands in the stage from then on (the player is
// rebuilt, a fist in flight goes on with the new character) and a new punch shows in the
// hand and on a fist in flight. Then the inventory's cells of that kind show the change.
//
// Only characters (ItemType::Ch) and punches (ItemType::Punch); other kinds do nothing.
#include "core/GameEnums.h"

class ItemGrant {
public:
    static void Grant(ItemType kind, int id);
    // Equips an item the player may use (owned or a starter) and shows it in the stage.
    static void Equip(ItemType kind, int id);
    // The equipped item of that kind, shown in the stage being played (if any).
    static void ShowEquipped(ItemType kind);
    // Every live inventory cell of that kind shows its state again.
    static void RefreshCells(ItemType kind);
    // Acquisition kind 1: usable without being owned, never sold or offered.
    static constexpr int kStarter = 1;
    // Acquisition kind 2 (the reward bar) and 3 (the shop).
    static constexpr int kRewardBar = 2;
    static constexpr int kShop = 3;
};
