#pragma once
// The ear of the scene, and the global volume. The component itself has no settings (the
// scene's camera carries one); the volume is process-wide:
//   AudioListener::SetVolume(UserDataManager::sound == 1 ? 1 : 0);
#include "engine/scene/Behaviour.h"

template <typename C> class TypeBuilder;

class AudioListener : public Behaviour {
public:
    // 0..1 over every sound (values outside are clamped).
    static float volume();
    static void SetVolume(float v);

    static void Reflect(TypeBuilder<AudioListener>& t);
};
