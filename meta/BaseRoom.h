#pragma once
// The home base room, seen from above at an angle through its own orthographic camera: the
// furniture slots (main and sub objects), the punch stands, the player's characters walking
// about, the visitors, and the camera the player pans and zooms.
//
// The room is made once (BaseRoomManager::Enter) and then shown and hidden; characters,
// visitors and items made by one visit stay for the next, each id once.
//
// The camera's parent is its rig: the rig is the point of the floor the camera looks at, and
// what moves. A drag moves the rig under the finger (the camera looks down the room's
// diagonal, so screen x and y map onto x + z and z - x), a pinch or the mouse wheel changes
// the zoom; both ease toward their targets and stay within the borders and zoom limits.
// While `cameraLock` is set (a visitor waits at the door) nothing moves and no input is read;
// while the camera flies to a target, no input is read, and a furniture slot reached gets its
// item and effect.
//
// Index arguments are positions in the slot lists (0-based); the slot at position i holds
// item number i + 1.
#include "core/GameEnums.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <map>
#include <vector>

class BaseItem;
class BaseObject;
class Camera;
class ParticleSystem;
class WalkDestination;

class BaseRoom : public Behaviour {
public:
    void Initialize();
    void Enter();
    void Exit();
    void GenerateItem(BaseItemType type, int index);
    // The furniture slot at that position, or null (punch stands, or out of range).
    BaseItem* GetBaseItem(BaseItemType type, int index) const;
    // Flies the camera to the furniture slot; the item appears with its effect on arrival.
    void GenerateItemEffect(BaseItemType type, int index);
    void GenerateCharacter(int id);
    // cameraTarget: the visitor has just arrived (stands at the door, camera locked on it).
    void GenerateVisitor(int id, bool cameraTarget);
    void JoinVisitor(int id, bool join);
    Vector3 GetAreaRandomPosition() const;
    void SetCameraTarget(GameObject* target);
    Camera* BaseRoomCamera() const;

    GameObject* Character(int id) const;
    GameObject* Visitor(int id) const;
    const std::map<int, Ref<GameObject>>& Characters() const { return characters; }
    const std::map<int, Ref<GameObject>>& Visitors() const { return visitors; }
    Transform* Rig() const;

    void Update() override;

    static void SetLayerRecursively(GameObject* go, int layer);

    // ---- set in the room's file ----
    float minBorderX = 0, maxBorderX = 0, minBorderZ = 0, maxBorderZ = 0;
    float minZoom = 10, maxZoom = 40;
    Ref<Camera> baseRoomCamera;
    std::vector<Ref<BaseObject>> mainObjects, subObjects, punchObjects;
    Ref<Transform> visitorTransform;
    Ref<Transform> characterTransform;
    std::vector<Ref<WalkDestination>> areas;
    Ref<ParticleSystem> confettiParticle;
    // Zoom change per notch of the mouse wheel (a window's stand-in for the pinch).
    float wheelZoomStep = 2;

    // ---- run time ----
    bool cameraLock = false;
    bool zoom = false;
    float cameraInitZoom = 0, cameraTargetZoom = 0;
    Ref<GameObject> cameraTarget;
    Vector3 cameraInitPosition{0, 0, 0}, cameraTargetPosition{0, 0, 0};
    Vector2 prevTouchPosition{0, 0}, prevTouchPosition2{0, 0};
    std::map<int, Ref<GameObject>> characters, visitors;

    // The eased steps of the camera: each frame covers this much of the gap (the zoom by
    // smooth-step of it).
    static constexpr float kEase = 0.3f;
    static constexpr float kArriveDistance = 0.1f;
    static constexpr float kVisitorZoom = 30.0f;
    static constexpr const char* kShadowPath = "Prefab/Base/Shadow";
    // The shadow's width in the figure's own units.
    static constexpr float kShadowSize = 1.0f;

    static void Reflect(TypeBuilder<BaseRoom>& t);

private:
    BaseObject* Slot(BaseItemType type, int index) const;
    GameObject* Spawn(const std::string& path, std::map<int, Ref<GameObject>>& into, int id);
    void ReadInput(Transform& rig, float size);
    void KeepWithinBorders(Transform& rig) const;
    bool initialized_ = false;
};
