/*
 * Maps the integer a clip sends at its end to an action chosen by the object's `eventType`. The
 * same number can therefore mean different things on different objects, and Remove and Ani ignore
 * it.
 */
#include "world/AniEndEvent.h"

#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"

void AniEndEvent::Reflect(TypeBuilder<AniEndEvent>& t) {
    t.Field("eventType", &AniEndEvent::eventType);
    t.Field("aniName", &AniEndEvent::aniName);
    t.Method("EndEvent", &AniEndEvent::EndEvent);
}

void AniEndEvent::EndEvent(int value) {
    switch (eventType) {
    case AniEndEventType::Remove:
        Object::Destroy(gameObject());
        break;
    case AniEndEventType::Ani:
        // An empty name or a missing Animation ends the event silently.
        if (!aniName.empty())
            if (Animation* anim = GetComponent<Animation>()) anim->Play(aniName);
        break;
    case AniEndEventType::StageLoading:
        // Any value besides 1 and 2 passes both tests and does nothing.
        if (value == 1) StageManager::instance()->StageLoadingStart();
        else if (value == 2) gameObject()->SetActive(false);
        break;
    case AniEndEventType::ResultClear:
        if (UIPlay* play = UIManager::instance()->UiPlay()) play->AniEndEvent_Result(value);
        break;
    case AniEndEventType::None:
    case AniEndEventType::Off:
        break;
    }
}
