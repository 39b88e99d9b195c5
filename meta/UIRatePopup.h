#pragma once
// The rating popup of the clear result: one to five stars; four or five open the store page
// of the game's own package. Whatever opens it does so in place of the clear result, which
// its closing continues.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class UIRatePopup : public Behaviour {
public:
    void OnEnable() override;
    void RateSelect_OnClick(int stars);
    void Rate_OnClick();
    void Close_OnClick();
    // The store page of `packageId` ("{0}" in `storeUrl` is replaced by it).
    std::string StorePage() const;

    std::vector<Ref<GameObject>> rates;
    Ref<GameObject> btn_Rate, btn_Rate_Dis, rate, thanks;
    int rateCount = 0;
    // Settings of the store page.
    std::string storeUrl = "market://details?id={0}";
    std::string packageId = "com.fistline.game";

    static void Reflect(TypeBuilder<UIRatePopup>& t);
};
