#pragma once
// Face textures per expression, and the arm-line material of each playable character. All of
// it is set in the scene; nothing is loaded by path here. Characters listed in B_Type_Ids
// have faces of their own (one per expression, at the same position as their id).
#include "core/SceneSingleton.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/TypeRegistry.h"

#include <memory>
#include <vector>

class ResourceManager : public SceneSingleton<ResourceManager> {
public:
    using TexturePtr = std::shared_ptr<Texture>;

    TexturePtr GetSmile(bool player) const;
    TexturePtr GetAngry(bool player) const;
    TexturePtr GetDie(bool player) const;
    TexturePtr GetLaunch(bool player) const;
    TexturePtr GetScare() const { return Pick(facial_Scare); }
    TexturePtr GetCryPrincess() const { return Pick(facial_CryPrincess); }
    TexturePtr GetSmilePrincess() const { return Pick(facial_SmilePrincess); }
    TexturePtr GetScareAlien() const { return Pick(facial_ScareAlien); }
    TexturePtr GetDieAlien() const { return Pick(facial_DieAlien); }
    TexturePtr GetSmileAlien() const { return Pick(facial_SmileAlien); }
    // The arm-line material of the equipped character (the first one for an id past the list).
    std::shared_ptr<Material> GetMaterial() const;

    std::vector<std::shared_ptr<Material>> punchLineRendererM;
    std::vector<TexturePtr> facial_Smile, facial_Angry, facial_Die, facial_Launch, facial_Scare;
    std::vector<TexturePtr> facial_SmilePrincess, facial_CryPrincess;
    std::vector<TexturePtr> facial_SmileAlien, facial_ScareAlien, facial_DieAlien;
    std::vector<int> B_Type_Ids;
    std::vector<TexturePtr> facial_B_Clear, facial_B_Fail, facial_B_Idle, facial_B_Attack;

    static void Reflect(TypeBuilder<ResourceManager>& t);

private:
    // A random element of the list (uniform), or none for an empty list.
    static TexturePtr Pick(const std::vector<TexturePtr>& list);
    // The player's own face from `own` when the equipped character has one, else a random one
    // of `ordinary`.
    TexturePtr Expression(bool player, const std::vector<TexturePtr>& ordinary, const std::vector<TexturePtr>& own) const;
};
