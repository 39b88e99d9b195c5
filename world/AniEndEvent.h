#pragma once
// What an animation does when it ends: an event of the clip calls EndEvent(value) on the
// object, and `eventType` decides the action (remove the object, play another legacy clip,
// the loading screen's two cues, the result screen's steps).
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"

#include <string>

class AniEndEvent : public Behaviour {
public:
    AniEndEventType eventType = AniEndEventType::None;
    std::string aniName;

    // Remove: destroys the object. Ani: plays `aniName` on the object's Animation.
    // StageLoading: 1 starts loading the stage, 2 hides the object. ResultClear: the result
    // screen's step `value`. None and Off: nothing.
    void EndEvent(int value);

    static void Reflect(TypeBuilder<AniEndEvent>& t);
};
