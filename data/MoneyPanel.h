#pragma once
// Offers gold for a rewarded ad ("buff_mfzs"): opened by the lobby's money button and by the
// screen manager after a gold error. Its close button comes only after 2 s of real time, so
// the offer is seen; the publisher's message slot shows under it while it is open.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MoneyPanel : public Behaviour {
public:
    void OnEnable() override;
    // Opens the popup (bound to the buttons that open it).
    void Show();
    void OnClickGet();
    void OnClickNo();

    Ref<GameObject> no;
    Ref<GameObject> videoImg;
    // Gold paid for the ad, and how long the close button stays hidden (set in the scene).
    int rewardGold = 300;
    float closeDelay = 2.0f;

    static void Reflect(TypeBuilder<MoneyPanel>& t);

private:
    int opening = 0;
    int grantedOpening = -1;
};
