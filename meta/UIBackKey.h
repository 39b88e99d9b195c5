#pragma once
// The phone's back key (Escape) on a popup or panel. Players expect the key to close what
// is on top: each closable popup carries this component, naming the button that closes it,
// and the back key taps that button on the popup opened last that is still open. Only when
// none is open does the key go on to the exit page or the exit panel (KavoManager).
//
// A popup whose close button is hidden for now (the money panel's first seconds) keeps the
// key: it is used up and nothing closes. Without a close button the key hides the popup.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Button;

class UIBackKey : public Behaviour {
public:
    Ref<Button> closeButton;

    void OnEnable() override;
    void OnDisable() override;

    // Handles a back key press for the top open popup; false when no popup is open.
    static bool CloseTop();
    // The popup the key would act on now, or null.
    static UIBackKey* Top();

    static void Reflect(TypeBuilder<UIBackKey>& t);

private:
    static std::vector<Ref<UIBackKey>>& OpenList();
};
