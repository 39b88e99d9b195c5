/*
 * Answers a request for a sound type by looking up its SoundData and playing it on a SoundPlay
 * from that type's list, made from the prefab when the list is empty. For one-shots the list holds
 * idle players only; for other types it holds the one player in use.
 */
#include "world/SoundManager.h"

#include "data/UserDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "world/SoundPlay.h"

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
    t.Field("soundDatas", &SoundManager::soundDatas);
    t.Field("audioSource", &SoundManager::audioSource);
    t.Method("ReleaseSound", &SoundManager::ReleaseSoundByInt);
    t.Method("Stop", &SoundManager::Stop);
}

void SoundManager::Init() {
    SceneSingleton::Init();
    // A manager that is not the primary one stops here and looks up no audio source.
    if (!IsPrimary()) return;
    if (!audioSource) audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
}

const SoundData* SoundManager::FindData(SoundType type) const {
    for (const SoundData& d : soundDatas)
        if (d.soundType == type) return &d;
    return nullptr;
}

SoundPlay* SoundManager::Play(SoundType soundType) {
    if (UserDataManager::instance()->Sound() == 0) return nullptr;
    const SoundData* data = FindData(soundType);
    if (!data) return nullptr;

    SoundPlay* player = nullptr;
    auto& list = m_soundDictionary[soundType];
    // Destroyed players leave empty references; they must go before front() is taken, or the
    // player could be null.
    std::erase_if(list, [](const Ref<SoundPlay>& p) { return !p; });
    if (!list.empty()) {
        player = list.front().get();
        // Taken out while it sounds, so a second request cannot cut it off. Two quick requests on
        // an empty pool make two players, and both end up in the list.
        if (data->autoStop) list.erase(list.begin());
    } else {
        auto prefab = Resources::Load<PrefabAsset>(PlayerPrefab);
        GameObject* go = prefab ? Prefab::Instantiate(prefab, transform()) : nullptr;
        player = go ? go->GetComponent<SoundPlay>() : nullptr;
        if (!player) {
            if (go) Object::Destroy(go);
            return nullptr;
        }
        if (!data->autoStop) list.emplace_back(player);
    }
    player->Play(*data);
    return player;
}

void SoundManager::ReleaseSound(SoundPlay* soundPlay) {
    if (!soundPlay) return;
    auto& list = m_soundDictionary[soundPlay->SoundType()];
    bool listed = false;
    // A player listed twice could be handed to two requests at once.
    for (const Ref<SoundPlay>& p : list) listed = listed || p.get() == soundPlay;
    if (!listed) list.emplace_back(soundPlay);
    soundPlay->gameObject()->SetActive(false);
}

void SoundManager::ReleaseSound(SoundType soundType) {
    // Uses find so that asking for an unknown type adds no empty list.
    auto it = m_soundDictionary.find(soundType);
    if (it == m_soundDictionary.end() || it->second.empty()) return;
    if (SoundPlay* p = it->second.front().get())
        if (AudioSource* source = p->audioSource.get()) source->Stop();
}

void SoundManager::Stop() {
    if (AudioSource* source = audioSource.get()) source->Stop();
}
