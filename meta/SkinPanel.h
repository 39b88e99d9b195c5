#pragma once
// The skin offer of the in-stage screen (opened by the screen manager at a stage start while a
// "dj_mfzs" video is ready): one character or punch the player may buy, offered for a video.
// The very first offer ever (no "skinFirstShow" key in the settings store) is the fourth punch
// of the table, free, with no way to decline it; taking it writes the key.
//
// Each opening chooses the offer: the candidates are the shop items (kind 3) not owned or
// completed on the reward bar, and the reward-bar items completed on the bar, priced with gold
// or a video; one list of the two is chosen at random when both have some, and the previous
// offer of that kind is left out while another candidate remains. After 2 seconds of real time
// a "no" button appears (not on the first offer). Taking the offer grants the item
// (ItemGrant): owned, equipped, and shown in the stage at once.
//
// The publisher's message slot ("load_msg") is open while the panel is.
#include "data/TableManager.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <optional>
#include <vector>

class Image;

class SkinPanel : public Behaviour {
public:
    static constexpr const char* kFirstShowKey = "skinFirstShow";
    static constexpr const char* kPlacement = "dj_mfzs";
    static constexpr float kNoButtonDelay = 2.0f;
    // The row of the punch table given by the first offer (the fourth).
    static constexpr size_t kFirstOfferPunchIndex = 3;

    void OnEnable() override;
    void OnDisable() override;
    void OnClickGet();
    void OnClickNo();

    // Scene references.
    Ref<Image> icon;
    Ref<GameObject> get, no, videoImg;

    // Run time.
    std::vector<TableChInfo> chInfoList;
    std::vector<TablePunchInfo> punchInfoList;
    std::optional<TableChInfo> CurTableChInfo, LastTableChInfo;
    std::optional<TablePunchInfo> CurTablePunchInfo, LastTablePunchInfo;

    static void Reflect(TypeBuilder<SkinPanel>& t);

private:
    void ChooseOffer();
    void GrantOffer();
    void Close();
    int opening_ = 0;
    int granted_ = -1; // the opening whose offer was granted (a late second answer grants nothing)
};
