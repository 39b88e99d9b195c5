/*
 * Chooses face textures and arm materials from lists filled through Reflect. A face request goes
 * through Expression, which uses the equipped character's position in B_Type_Ids as the index into
 * a parallel list, or falls back to Pick for a random ordinary face. GetMaterial instead uses the
 * character id itself as a position counted from 1.
 */
#include "core/ResourceManager.h"

#include "data/UserDataManager.h"
#include "engine/scene/Random.h"

#include <algorithm>

void ResourceManager::Reflect(TypeBuilder<ResourceManager>& t) {
    t.Field("punchLineRendererM", &ResourceManager::punchLineRendererM);
    t.Field("facial_Smile", &ResourceManager::facial_Smile);
    t.Field("facial_Angry", &ResourceManager::facial_Angry);
    t.Field("facial_Die", &ResourceManager::facial_Die);
    t.Field("facial_Launch", &ResourceManager::facial_Launch);
    t.Field("facial_Scare", &ResourceManager::facial_Scare);
    t.Field("facial_SmilePrincess", &ResourceManager::facial_SmilePrincess);
    t.Field("facial_CryPrincess", &ResourceManager::facial_CryPrincess);
    t.Field("facial_SmileAlien", &ResourceManager::facial_SmileAlien);
    t.Field("facial_ScareAlien", &ResourceManager::facial_ScareAlien);
    t.Field("facial_DieAlien", &ResourceManager::facial_DieAlien);
    t.Field("B_Type_Ids", &ResourceManager::B_Type_Ids);
    t.Field("facial_B_Clear", &ResourceManager::facial_B_Clear);
    t.Field("facial_B_Fail", &ResourceManager::facial_B_Fail);
    t.Field("facial_B_Idle", &ResourceManager::facial_B_Idle);
    t.Field("facial_B_Attack", &ResourceManager::facial_B_Attack);
}

// An empty list gives null, so callers must be ready for no texture.
ResourceManager::TexturePtr ResourceManager::Pick(const std::vector<TexturePtr>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

ResourceManager::TexturePtr ResourceManager::Expression(bool player, const std::vector<TexturePtr>& ordinary,
                                                        const std::vector<TexturePtr>& own) const {
    // For example, with B_Type_Ids {4, 7} and character 7 equipped, own[1] is returned; if own
    // holds a single face, the random choice takes over.
    if (player) {
        int id = UserDataManager::instance()->EquipChId();
        auto it = std::find(B_Type_Ids.begin(), B_Type_Ids.end(), id);
        if (it != B_Type_Ids.end()) {
            size_t i = static_cast<size_t>(it - B_Type_Ids.begin());
            if (i < own.size()) return own[i];
        }
    }
    return Pick(ordinary);
}

// The B lists carry other names than their getters: GetSmile reads Clear, GetAngry Fail, GetDie
// Idle and GetLaunch Attack.
ResourceManager::TexturePtr ResourceManager::GetSmile(bool player) const { return Expression(player, facial_Smile, facial_B_Clear); }
ResourceManager::TexturePtr ResourceManager::GetAngry(bool player) const { return Expression(player, facial_Angry, facial_B_Fail); }
ResourceManager::TexturePtr ResourceManager::GetDie(bool player) const { return Expression(player, facial_Die, facial_B_Idle); }
ResourceManager::TexturePtr ResourceManager::GetLaunch(bool player) const { return Expression(player, facial_Launch, facial_B_Attack); }

std::shared_ptr<Material> ResourceManager::GetMaterial() const {
    if (punchLineRendererM.empty()) return nullptr;
    int id = UserDataManager::instance()->EquipChId();
    // Valid ids run from 1 to the list size: with three materials, id 3 reads element 2, while 0
    // and 4 log an error and get the first.
    if (id > static_cast<int>(punchLineRendererM.size()) || id < 1) {
        Log::Errorf("ResourceManager GetMaterial: no arm material for character {}", id);
        return punchLineRendererM.front();
    }
    return punchLineRendererM[static_cast<size_t>(id - 1)];
}
