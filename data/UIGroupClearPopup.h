#pragma once
// Marks the end of a group of stages: the cleared group's picture and the next one's (or
// "coming soon" after the mode's last group). The result screen stores the group's flag
// before it shows the popup, so each group's popup comes once.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Image;

class UIGroupClearPopup : public Behaviour {
public:
    void Init();
    // To the lobby, on this mode's stage list.
    void Mode_OnClick();
    void Close_OnClick();

    Ref<Image> image_Current, image_Next;
    Ref<GameObject> commingSoon;

    static void Reflect(TypeBuilder<UIGroupClearPopup>& t);
};
