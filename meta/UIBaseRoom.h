#pragma once
// The screen over the home base room: a buy cell floating over each main object's slot, a row
// of sub object offers (at most three), the ways out (back to the lobby or the next stage,
// or on to the next level), and the invitation of an arriving visitor.
//
// Main cells are made from "Prefab/UI/Item_BaseObjectBuy" as needed and kept for later visits.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

#include <vector>

class Item_BaseMainObject;
class Item_BaseSubObject;
class UIInviteCharacterPopup;

class UIBaseRoom : public Behaviour {
public:
    // Builds the cells; the screen manager calls it on every entry into the room.
    void Init();
    void OpenInvitePopup(int prevMode, int visitorId);
    // Applies every cell again after a purchase.
    void RefreshObjectItems();
    void BaseRoomExit_OnClick();
    void NextLevel_OnClick();

    Ref<Transform> mainObjectTransform;
    std::vector<Ref<Item_BaseSubObject>> item_baseSubObjects;
    Ref<UIInviteCharacterPopup> uiInviteCharacterPopup;
    std::vector<Ref<Item_BaseMainObject>> item_baseMainObjects;
    // Shown in the sub row's place once every sub object is owned (optional).
    Ref<GameObject> subObjectsDone;

    static constexpr const char* kMainCellPath = "Prefab/UI/Item_BaseObjectBuy";
    // Seconds between the entry and the camera's flight to a sub object just won.
    static constexpr float kPrizeFlightDelay = 0.5f;

    static void Reflect(TypeBuilder<UIBaseRoom>& t);

private:
    void SetSubCells();
    bool Leaving() const;
    Routine FlyToPrize(int id);
};
