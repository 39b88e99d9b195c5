#pragma once
// The game's own exit confirmation (used where the SDK has no exit page). While it is
// shown the game is paused (time scale 0), the "game_out" interstitial is asked for, the
// result screens' native ad is closed and the message slot opens under the panel.
// "bg/sure" quits through the SDK's tool manager, "bg/cancel" hides the panel.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;

class ExitPanelScript : public Behaviour {
public:
    Ref<GameObject> m_sureBtn;
    Ref<GameObject> m_cancelBtn;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Sure_OnClick();
    void Cancel_OnClick();

    static void Reflect(TypeBuilder<ExitPanelScript>& t);
};
