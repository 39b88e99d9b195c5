#pragma once
// A character the player must knock out to clear a stage (tagged "Enemy"). It stands
// animated (idle, dancing, scared of a fist flying close, or behind a shield), shows a face
// for its mood, may have hit points with a bar over its head, and dies into a ragdoll when
// hit hard enough, caught in a blast, touched by a rocket or a kill zone, or drowned. Each
// death asks the stage to check for a clear.
//
// Lifecycle: start-up -> 1 s waiting (contacts ignored) -> idle / dancing (or shielded,
// never moving) <-> scared -> dead (final).
//
// Hits (by the other object's tag): "Missile" and "Kill" kill; "Explosion" takes the
// blast's damage from the hit points (a bar shows the rest) and kills at 0 (every blast
// kills an enemy without hit points); "Person" never kills; anything else kills when the
// enemy's own speed, or else the impact speed, is above dieCheckVelocity (exactly equal is
// survived).
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class Animator;
class Item_Hp;
class Material;
class Rigidbody2D;
class SkinnedMeshRenderer;
class Texture;

class Enemy : public Behaviour {
public:
    static constexpr float InitDelay = 1.0f;

    // Set in the enemy file.
    Ref<GameObject> charObj;
    float maxHP = 0;                // 0: no hit points
    float dieCheckVelocity = 0.1f;  // metres per second
    bool isShield = false;
    ShieldDirection shieldDirection = ShieldDirection::None;
    Ref<GameObject> shieldR, shieldL;
    Ref<GameObject> shieldR_Collider, shieldL_Collider;
    bool isAlien = false;
    Ref<GameObject> scareFacial;                 // the big eyes shown with the scared face
    std::vector<Ref<GameObject>> scareFacialEyes; // turn towards the fist while scared

    // Run time.
    Ref<SkinnedMeshRenderer> skinnedMesh;
    bool isDie = false;
    bool init = false;
    float hp = 0;
    std::vector<Ref<Rigidbody2D>> rigs;
    Ref<Animator> animator;
    std::shared_ptr<Texture> baseFacial;
    std::shared_ptr<Material> facialM;
    MotionType motionType = MotionType::None;
    Ref<Item_Hp> item_Hp;

    // Shows the hit-point bar (enemies with hit points).
    void SetHp();
    // Switches motion; nothing when it is the current one or the enemy never moves (None).
    void SetMotion(MotionType motion);
    // Turns the scared eyes towards the player's weapon in flight.
    void SetScareFacialRotate();
    void SetFacial(FacialType facialType);
    void AniAngry();
    // Drowning: death without a push.
    void Die(Vector3 pos);

    void OnEnable() override;
    // The bar goes back with the enemy (a retried or left stage).
    void OnDestroy() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnTriggerEnter2D(Collider2D* other) override;

    static void Reflect(TypeBuilder<Enemy>& t);

private:
    Routine InitAfter();
    void SetDance();
    void Play(const char* state);
    void HideShields();
    // The common part of every death; `explosion` (with the contact point) throws the parts.
    void Kill(GameObject* explosion, Vector2 contactPoint);
    void ReturnBar();
};
