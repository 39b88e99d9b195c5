#pragma once
// Refills the drill stock to 3 for a "gift_mfzs" ad, from the in-stage item bar.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class UIItem;

class UIItemPopup : public Behaviour {
public:
    void OnEnable() override;
    void DrillAds_OnClick();
    void Close_OnClick();

    Ref<GameObject> doubleBtn, videoIcon;
    Ref<UIItem> uiItem;
    // The stock after a refill (not added to what is left).
    int refillCount = 3;

    static void Reflect(TypeBuilder<UIItemPopup>& t);

private:
    int opening = 0;
    int grantedOpening = -1;
};
