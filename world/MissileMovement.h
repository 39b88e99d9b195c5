#pragma once
// The flight of a launched weapon (fist, head, glove, hand, drill, rocket): it flies at
// `speed` along its own up axis, turns towards the direction held on the launch joystick,
// and leaves behind it the stretched arm, a line through every point it passed (one point
// per frame). After its contact it is pulled back along that line at `backSpeed`, eating
// the line point by point, and when it reaches the character the launch is over and the
// weapon is destroyed.
//
// Frame by frame: Update turns it (heading, a normalised blend of 0.3 per frame towards
// the target, so the turn rate follows the frame rate); LateUpdate moves it and writes the
// line. The weapon's own depth is always -3; every line point has depth `posZ`.
// Invariants: while flying, the line runs from the launch point to the weapon; while
// returning it has curBack + 1 points.
//
// The body is a dynamic one with gravity 0 (so that it meets static walls) moved through
// its transform; its velocity is kept at zero so that what it touches sees a weapon at
// rest, as with a moved kinematic body.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>

class Joystick;
class LineRenderer;
class MeshRendererBase;
class ParticleSystem;
class Rigidbody2D;
class Stage;
class Texture;

class MissileMovement : public Behaviour {
public:
    static constexpr float Depth = -3.0f;
    static constexpr float TurnBlend = 0.3f;
    static constexpr float HandBackSpeed = 0.1f;  // world units per second
    // A rescued person is set down this far to the right of the player, each one brought home
    // before it pushing it a body's width further.
    static constexpr float RescueSpot = 2.0f;
    static constexpr float RescueSpacing = 0.9f;
    static constexpr float LaunchObjDepth = 2.2f; // launchObj sits this far behind posZ

    // Set in the weapon file.
    Ref<GameObject> launchObj;
    Ref<LineRenderer> lineRenderer;
    Ref<ParticleSystem> particleSystem;
    Ref<MeshRendererBase> meshRenderer; // a flying head: its second material is the face
    float speed = 12.0f;                // world units per second
    float backSpeed = 30.0f;
    bool isLaunch = false;              // ignores the joystick: flies straight
    // A rocket a stage's launcher fires: not one of the player's launches, so its end
    // neither counts a launch nor hands the player his fist back (his own may be flying).
    bool fromStage = false;
    WeaponType weaponType = WeaponType::Punch;

    // Run time.
    float posZ = 0;
    bool back = false;
    int curBack = 0;
    Vector3 joyVec{0, 0, 0};
    Ref<Joystick> joystick; // the HUD's launch joystick unless set before the first frame
    Ref<Stage> stage;       // whose enemies flinch

    // The last non-zero joystick direction (z = 0): where a punch explosion throws.
    Vector3 Dir() const { return joyVec; }
    bool IsBack() const { return back; }

    // Appends (x, y, posZ) to the line.
    void AddLinePoint(Vector3 point);
    void SetPosZ(float z);
    // The equipped character's arm material for the line (kept as the file has it when
    // there is none).
    void SetMaterial();
    // A flying head shows the face it had.
    void SetFacial(const std::shared_ptr<Texture>& texture);
    // Starts the return (once); the argument is not used.
    void StartReturn(WeaponType weaponType);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<MissileMovement>& t);

private:
    void Fly();
    void Pull();
    void Arrive();
    // Enemies near a weapon flying out flinch; the others (and all of them while it is
    // pulled back) dance.
    void SetEnemyMotion();

    Ref<Rigidbody2D> body_;
};
