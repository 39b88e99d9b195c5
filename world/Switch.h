#pragma once
// A button or lever in a stage that the fist sets off. It carries one SwitchType and a list of
// targets, and fires once when struck:
//   - through its trigger, by a rocket, the fist, an enemy or a limp body part ("Missile",
//     "Punch", "Enemy", "Ragdoll"): targets with a SwitchTargetAnim play from where they
//     stand, backwards when isAniReverse; switchOff is re-armed;
//   - by a solid contact with a rocket, the fist or a blast ("Missile", "Punch", "Explosion"):
//     target animations play forwards;
//   - by SwitchOn() from code (a motor structure, Struct), which is the only way a switch
//     with isUseSwitchOn fires and the only way HingeUseMotor acts.
// Every firing also creates the switch's effects (a puff, a click) at their places.
//
// Lifecycle: armed (isOn false) -> fired (isOn true). Ani switches are armed again by the
// switch-off routine (switchOffWaitTime after firing, running the animations back), by the
// reverse-wait routine (aniReverseWaitTime after a solid strike of an isAniReverse switch),
// or by another switch naming this one as its switchOff; a reversed Ani switch struck
// through its trigger stays on. Every other type stays fired for the rest of the stage.
//
// Ground cuts: the destructible ground's cut notification (DestructibleFixtureGroup.onCut in
// the stage file) calls OnFixtureGroup(): a JointDisconnectSplit switch frees the hinge of
// each target that is a breakable piece; a HingeDisconnect switch marks the cut and, after
// the frame's updates, frees the hinges of every switch-bearing ground piece once, and
// becomes a switch of type None.
#include "core/GameEnums.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

class Animation;

// An effect a switch creates when it fires: an instance of `template` put under the stage at
// the world position of `transform`.
struct SwitchEffectData {
    std::shared_ptr<PrefabAsset> effectTemplate; // "template" in files
    Ref<Transform> transform;

    static void Reflect(RecordBuilder<SwitchEffectData>& r);
};

class Switch : public Behaviour {
public:
    // Set in the stage file.
    SwitchType m_switchType = SwitchType::None;
    std::vector<Ref<GameObject>> m_targets;        // missing entries are skipped
    std::vector<SwitchEffectData> m_switchEffects;
    float switchOffWaitTime = 3.0f;                // seconds before an Ani switch turns off
    bool isAniReverse = false;
    float aniReverseWaitTime = 0.0f;               // seconds (solid-contact path only)
    Ref<Switch> switchOff;                         // re-armed when this one fires by its trigger
    bool isUseSwitchOn = false;                    // ignores contacts; fires through SwitchOn()

    // Run time.
    bool isOn = false;
    bool isCut = false; // a HingeDisconnect cut waits for the end of the frame

    SwitchType GetSwitchType() const { return m_switchType; }
    bool IsOn() const { return isOn; }
    void SetIsOn(bool on) { isOn = on; }

    // Fires without a contact (nothing when already on).
    void SwitchOn();
    // The breakable ground was cut (see the header comment).
    void OnFixtureGroup();

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Switch>& t);

private:
    // The type's action on every target that exists; `bySwitchOn` tells the SwitchOn() path,
    // which body-type switches ignore and which alone starts motors.
    void ApplyAction(bool bySwitchOn);
    void CreateEffects();
    Animation* OwnAnimation() const;
    Routine SwitchOffAfter();
    Routine ReverseWait();
};
