#pragma once
// Short sounds by type through pooled players. Each type has one line in `soundDatas`
// (set in the start scene). A one-shot type (`autoStop`) takes an idle player from its
// pool, or a new one, and the player comes back when its clip ends; any other type keeps
// one player in its list and every request restarts that same player. Nothing plays, and
// no player is made, while the player's sound setting is off.
#include "core/GameEnums.h"
#include "core/SceneSingleton.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Ref.h"
#include "world/SoundData.h"

#include <map>
#include <vector>

class AudioSource;
class SoundPlay;

class SoundManager : public SceneSingleton<SoundManager> {
public:
    static constexpr const char* PlayerPrefab = "Prefab/AudioSource";

    void Init() override;

    // The player that plays it, or none (sound off, no line for the type, no player).
    SoundPlay* Play(SoundType soundType);
    // A one-shot's player back into its pool: inactive.
    void ReleaseSound(SoundPlay* soundPlay);
    // Stops the first player in the type's list (animation events and resources use it).
    void ReleaseSound(SoundType soundType);
    // Stops the manager's own audio source.
    void Stop();

    std::vector<SoundData> soundDatas;
    Ref<AudioSource> audioSource;
    std::map<SoundType, std::vector<Ref<SoundPlay>>> m_soundDictionary;

    static void Reflect(TypeBuilder<SoundManager>& t);

private:
    const SoundData* FindData(SoundType type) const;
    void ReleaseSoundByInt(int soundType) { ReleaseSound(static_cast<SoundType>(soundType)); }
};
