#pragma once
// The lobby root: the screen between stages. This first version holds the mode list's play
// button for mode 1; the stage lists, inventory, home base and shop hang off it later.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Text;

class UILobby : public Behaviour {
public:
    void Init();
    // Play on: the stage after the last cleared one of `mode` (stage 1 when all are cleared).
    void ModePlay_OnClick(int mode);
    void InAppOnOff();
    void SetDebugMode();
    void SetInAppProduct();

    int GotoMode() const { return gotoMod; }
    int LobyGotoMode() const { return lobyGotoMode; }
    int GotoPlayMode() const { return gotoPlayMode; }

    Ref<GameObject> removeAds;
    Ref<GameObject> btn_TestMode;
    Ref<Text> text_StarCount_1;
    int gotoMod = 0;
    int lobyGotoMode = 0;
    int gotoPlayMode = 0;

    static void Reflect(TypeBuilder<UILobby>& t);
};
