/*
 * Runs the home base room: fills its slots, characters and visitors from the tables and the
 * player's data, and moves the camera over them. Initialize must run before Enter, because it
 * numbers the slots and records the camera's home place and zoom. Input and events set only a
 * target place and zoom, and Update eases the camera toward them each frame. A purchase sets a
 * flight target, and the item is created when the camera arrives; an arriving visitor locks the
 * camera until JoinVisitor settles whether it stays.
 */
#include "meta/BaseRoom.h"

#include "data/TableManager.h"
#include "data/UserDataManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "meta/BaseCharacter.h"
#include "meta/BaseItem.h"
#include "meta/BaseObject.h"
#include "meta/WalkDestination.h"

#include <algorithm>
#include <cmath>

namespace {

// Eases with 3t² - 2t³, so a small share moves less than its size: t = 0.1 gives 0.028 of the way,
// t = 0.5 gives half.
float SmoothStep(float from, float to, float t) {
    t = Mathf::Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Spherical interpolation of two position vectors: the direction turns by the share t of the
// angle between them and the length goes linearly from one to the other.
Vector3 SlerpPositions(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A vector of no length has no direction to turn, so the path is a straight line then.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vector3 da = a / la, db = b / lb;
    const float cosAngle = Mathf::Clamp(glm::dot(da, db), -1.0f, 1.0f);
    // The part of the second direction at right angles to the first; with it the cosine and sine
    // below turn within the plane of the two vectors. From (2, 0, 0) to (0, 0, 4) at t = 0.5 the
    // turn is 45 degrees and the length 3, giving about (2.12, 0, 2.12).
    const Vector3 across = db - da * cosAngle;
    const float acrossLength = glm::length(across);
    Vector3 dir;
    // With the directions in line there is no sideways part to divide by, so they are blended
    // directly.
    if (acrossLength < 1e-6f) dir = Vec::Normalized(da + (db - da) * t);
    else {
        const float angle = std::acos(cosAngle) * t;
        dir = da * std::cos(angle) + across / acrossLength * std::sin(angle);
    }
    return dir * (la + (lb - la) * t);
}

Quaternion RandomTurn() { return Quat::Euler(0, Random::Range(0.0f, 360.0f), 0); }

} // namespace

void BaseRoom::Reflect(TypeBuilder<BaseRoom>& t) {
    t.Field("minBorderX", &BaseRoom::minBorderX);
    t.Field("maxBorderX", &BaseRoom::maxBorderX);
    t.Field("minBorderZ", &BaseRoom::minBorderZ);
    t.Field("maxBorderZ", &BaseRoom::maxBorderZ);
    t.Field("minZoom", &BaseRoom::minZoom);
    t.Field("maxZoom", &BaseRoom::maxZoom);
    t.Field("baseRoomCamera", &BaseRoom::baseRoomCamera);
    t.Field("mainObjects", &BaseRoom::mainObjects);
    t.Field("subObjects", &BaseRoom::subObjects);
    t.Field("punchObjects", &BaseRoom::punchObjects);
    t.Field("visitorTransform", &BaseRoom::visitorTransform);
    t.Field("characterTransform", &BaseRoom::characterTransform);
    t.Field("areas", &BaseRoom::areas);
    t.Field("confettiParticle", &BaseRoom::confettiParticle);
    t.Field("wheelZoomStep", &BaseRoom::wheelZoomStep);
}

Camera* BaseRoom::BaseRoomCamera() const { return baseRoomCamera.get(); }

Transform* BaseRoom::Rig() const {
    Camera* cam = baseRoomCamera.get();
    return cam ? cam->transform()->parent() : nullptr;
}

GameObject* BaseRoom::Character(int id) const {
    auto it = characters.find(id);
    return it == characters.end() ? nullptr : it->second.get();
}

GameObject* BaseRoom::Visitor(int id) const {
    auto it = visitors.find(id);
    return it == visitors.end() ? nullptr : it->second.get();
}

void BaseRoom::SetLayerRecursively(GameObject* go, int layer) {
    if (!go) return;
    go->layer = layer;
    for (Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

void BaseRoom::Initialize() {
    // A second run would take the camera's present place for its home and hide the nodes of items
    // already made, which GenerateItem would not show again because the items exist.
    if (initialized_) return;
    initialized_ = true;
    if (Camera* cam = baseRoomCamera.get()) cameraInitZoom = cam->orthographicSize;
    // The rig, the camera's parent, is what moves over the room; the camera itself only changes
    // its orthographic size.
    if (Transform* rig = Rig()) cameraInitPosition = rig->position();
    cameraTargetZoom = cameraInitZoom;
    cameraTargetPosition = cameraInitPosition;
    const std::pair<std::vector<Ref<BaseObject>>*, BaseItemType> lists[] = {
        {&mainObjects, BaseItemType::Main}, {&subObjects, BaseItemType::Sub}, {&punchObjects, BaseItemType::Punch}};
    for (auto [list, type] : lists)
        for (size_t i = 0; i < list->size(); ++i)
            if (BaseObject* slot = (*list)[i].get()) slot->Initialize(type, static_cast<int>(i) + 1);
}

void BaseRoom::Enter() {
    gameObject()->SetActive(true);
    UserDataManager* user = UserDataManager::instance();
    TableManager* tables = TableManager::instance();
    // The saved lists hold slot numbers counted from 1, hence the i + 1 in the calls below.
    auto owned = [](const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); };
    for (size_t i = 0; i < mainObjects.size(); ++i)
        if (BaseObject* slot = mainObjects[i].get()) {
            // Clear comes before GenerateItem, so a pop or effect left from the last visit is
            // ended before the room is seen. Items made earlier are kept.
            slot->Clear();
            if (owned(user->MainBaseItemList(), static_cast<int>(i) + 1)) slot->GenerateItem();
        }
    for (size_t i = 0; i < subObjects.size(); ++i)
        if (BaseObject* slot = subObjects[i].get()) {
            slot->Clear();
            if (owned(user->SubBaseItemList(), static_cast<int>(i) + 1)) slot->GenerateItem();
        }
    // The stands follow the punch table's order: stand i shows punch i + 1.
    const auto& punches = tables->PunchInfoList();
    for (size_t i = 0; i < punchObjects.size(); ++i)
        if (BaseObject* slot = punchObjects[i].get()) {
            slot->Clear();
            // Rows with getType 1 are shown without being owned, as with the characters below.
            if (i < punches.size() && punches[i].getType == 1) slot->GenerateItem();
            else if (user->IsHavePunch(static_cast<int>(i) + 1)) slot->GenerateItem();
        }
    for (const TableChInfo& ch : tables->ChInfoList())
        if (ch.getType == 1 || user->IsHaveCh(ch.id)) GenerateCharacter(ch.id);
    for (const TableVisitorInfo& v : tables->VisitorInfoList())
        if (owned(user->VisitorList(), v.id)) GenerateVisitor(v.id, false);
    // Place and zoom are set together with their targets, so the room opens at its home view
    // instead of easing there from where the last visit ended.
    if (Transform* rig = Rig()) rig->SetPosition(cameraInitPosition);
    cameraTargetPosition = cameraInitPosition;
    if (Camera* cam = baseRoomCamera.get()) cam->orthographicSize = cameraInitZoom;
    cameraTargetZoom = cameraInitZoom;
    cameraLock = false;
    // A flight cut short by leaving the room does not go on at the next visit: the item it
    // was for is already standing (owned items are made above).
    cameraTarget.reset();
}

void BaseRoom::Exit() {
    // Only switches the room off; items, characters and visitors stay in place for the next Enter.
    gameObject()->SetActive(false);
    if (ParticleSystem* confetti = confettiParticle.get()) confetti->gameObject()->SetActive(false);
}

BaseObject* BaseRoom::Slot(BaseItemType type, int index) const {
    const std::vector<Ref<BaseObject>>* list = type == BaseItemType::Main  ? &mainObjects
                                               : type == BaseItemType::Sub ? &subObjects
                                               : type == BaseItemType::Punch ? &punchObjects
                                                                             : nullptr;
    // The index here counts from 0, one less than the slot's own number: index 0 is slot number 1.
    // Out of range or an unknown kind gives null.
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<size_t>(index)].get();
}

void BaseRoom::GenerateItem(BaseItemType type, int index) {
    if (BaseObject* slot = Slot(type, index)) slot->GenerateItem();
}

BaseItem* BaseRoom::GetBaseItem(BaseItemType type, int index) const {
    // Stands are left out because they have neither a pop nor an effect.
    if (type != BaseItemType::Main && type != BaseItemType::Sub) return nullptr;
    return dynamic_cast<BaseItem*>(Slot(type, index));
}

void BaseRoom::GenerateItemEffect(BaseItemType type, int index) {
    // Only starts the flight; Update creates the item and plays its effect once the rig is there.
    if (BaseItem* slot = GetBaseItem(type, index)) SetCameraTarget(slot->gameObject());
    else Log::Errorf("BaseRoom: no furniture slot {} of kind {}", index, static_cast<int>(type));
}

void BaseRoom::SetCameraTarget(GameObject* target) {
    cameraTarget = Ref<GameObject>(target);
    // The place is taken once, so a target that walks off is not followed. A null target ends the
    // flight but keeps the last target place.
    if (target) cameraTargetPosition = target->transform()->position();
}

Vector3 BaseRoom::GetAreaRandomPosition() const {
    if (areas.empty()) return transform()->position();
    const WalkDestination* area = areas[static_cast<size_t>(Random::Range(0, static_cast<int>(areas.size())))].get();
    if (!area) return transform()->position();
    // Raised by 0.2 above the area's point; characters move straight toward such points, so their
    // height stays the same as they walk.
    return area->GetRandomDestination() + Vector3(0, 0.2f, 0);
}

GameObject* BaseRoom::Spawn(const std::string& path, std::map<int, Ref<GameObject>>& into, int id) {
    auto prefab = Resources::Load<PrefabAsset>(path);
    Transform* parent = characterTransform.get();
    if (!prefab || !parent) return nullptr;
    GameObject* go = Prefab::Instantiate(prefab, parent);
    if (!go) return nullptr;
    // Replaces an entry whose object has been destroyed, so the same id can be created again.
    into[id] = Ref<GameObject>(go);
    go->transform()->SetPositionAndRotation(GetAreaRandomPosition(), RandomTurn());
    // A shadow on the floor under the figure (everyone walks at one height).
    if (auto shadowPrefab = Resources::Load<PrefabAsset>(kShadowPath))
        if (GameObject* shadow = Prefab::Instantiate(shadowPrefab, go->transform())) {
            const Vector3 at = go->transform()->position();
            shadow->name = BaseCharacter::kShadowName;
            // Measured from the room's own height rather than the figure's, and lifted by 0.02 to
            // keep it just above the floor.
            shadow->transform()->SetPosition(Vector3(at.x, transform()->position().y + 0.02f, at.z));
            shadow->transform()->SetLocalScale(Vector3(kShadowSize, kShadowSize, 1));
        }
    // Done after the shadow is attached, so that it gets the room's layer too.
    SetLayerRecursively(go, parent->gameObject()->layer);
    return go;
}

void BaseRoom::GenerateCharacter(int id) {
    // Each id has at most one figure; those from earlier visits are kept when Enter asks again.
    if (Character(id)) return;
    const TableChInfo* row = TableManager::instance()->GetChInfo(id);
    if (!row) return;
    GameObject* go = Spawn("Prefab/Character/" + row->name, characters, id);
    if (!go) return;
    BaseCharacter* walker = go->AddComponent<BaseCharacter>();
    walker->room = Ref<BaseRoom>(this);
    walker->Initialize();
}

void BaseRoom::GenerateVisitor(int id, bool arriving) {
    if (Visitor(id)) return;
    const TableVisitorInfo* row = TableManager::instance()->GetVisitorInfo(id);
    if (!row) return;
    GameObject* go = Spawn("Prefab/Character/Visitor/" + row->name, visitors, id);
    if (!go) return;
    BaseCharacter* walker = go->GetComponent<BaseCharacter>();
    if (!walker) {
        Log::Errorf("BaseRoom: visitor {} has no BaseCharacter", row->name);
        walker = go->AddComponent<BaseCharacter>();
    }
    walker->room = Ref<BaseRoom>(this);
    walker->Initialize();
    if (!arriving) return;
    // Has to follow Initialize, which sets Idle: in state None FixedUpdate does nothing, so the
    // visitor waits at the door.
    walker->SetState(BaseCharacterState::None, BaseCharacterState::None, 0);
    if (Transform* door = visitorTransform.get()) {
        // Faces along the door's right axis: a right of (1, 0, 0) gives a turn of 90 degrees about
        // the up axis.
        const Vector3 right = door->right();
        go->transform()->SetPositionAndRotation(door->position(), Quat::Euler(0, std::atan2(right.x, right.z) * Mathf::Rad2Deg, 0));
    }
    SetCameraTarget(go);
    // The camera jumps to the visitor rather than easing, and the lock below stops Update from
    // easing the zoom back while the visitor waits.
    if (Transform* rig = Rig()) rig->SetPosition(go->transform()->position());
    if (Camera* cam = baseRoomCamera.get()) cam->orthographicSize = kVisitorZoom;
    cameraLock = true;
}

void BaseRoom::JoinVisitor(int id, bool join) {
    // Released for either answer; otherwise the camera would ignore input until the next Enter.
    cameraLock = false;
    GameObject* go = Visitor(id);
    if (!join) {
        if (go) Object::Destroy(go);
        // Dropping the entry lets the same visitor arrive again later. The camera eases back home,
        // and Update clears the flight target once it finds the object gone.
        visitors.erase(id);
        cameraTargetZoom = cameraInitZoom;
        cameraTargetPosition = cameraInitPosition;
        return;
    }
    if (!go) return;
    // Stands for 2 seconds, then starts to walk, as Walk is the reserved next state.
    if (BaseCharacter* walker = go->GetComponent<BaseCharacter>())
        walker->SetState(BaseCharacterState::Idle, BaseCharacterState::Walk, 2);
    if (ParticleSystem* confetti = confettiParticle.get()) {
        confetti->transform()->SetPosition(go->transform()->position() + Vector3(0, 8, 0));
        confetti->gameObject()->SetActive(true);
        confetti->Play();
    }
}

void BaseRoom::Update() {
    if (cameraLock) return;
    Camera* cam = baseRoomCamera.get();
    Transform* rig = Rig();
    if (!cam || !rig) return;
    // The share is fixed and applied to what remains, so the steps shrink as the camera nears its
    // target.
    cam->orthographicSize = SmoothStep(cam->orthographicSize, cameraTargetZoom, kEase);
    rig->SetPosition(SlerpPositions(rig->position(), cameraTargetPosition, kEase));
    KeepWithinBorders(*rig);
    // A destroyed target still has an id but yields no object, which tells it apart from no target
    // at all.
    if (cameraTarget.id() != 0) {
        GameObject* target = cameraTarget.get();
        if (target) {
            if (Vec::Distance(rig->position(), cameraTargetPosition) <= kArriveDistance) {
                // A visitor has no BaseItem, so for it arrival only ends the flight. The item must
                // exist and its node be shown before the effect plays.
                if (BaseItem* slot = target->GetComponent<BaseItem>()) {
                    slot->GenerateItem();
                    slot->CreateEffect();
                }
                cameraTarget.reset();
            }
            // Input is not read during a flight, so a drag cannot pull the camera off its way to
            // the slot.
            return;
        }
        cameraTarget.reset(); // gone: a visitor turned away
    }
    ReadInput(*rig, cam->orthographicSize);
    // Limits the target rather than the size itself, so pinching past a limit stores up nothing
    // that must be undone before the zoom reacts again.
    cameraTargetZoom = Mathf::Clamp(cameraTargetZoom, minZoom, maxZoom);
}

// The eased path bends (it turns about the world's origin), so between two points inside the
// borders it could pass just outside them: while the target is inside, so is the rig. A
// flight to a slot or the door beyond the borders goes all the way.
void BaseRoom::KeepWithinBorders(Transform& rig) const {
    // The borders are in the rig's local coordinates while the target is in world ones. Only the
    // parent's position is taken off, which relies on the parent being neither turned nor scaled.
    const Vector3 origin = rig.parent() ? rig.parent()->position() : Vector3(0);
    const Vector3 target = cameraTargetPosition - origin;
    // Leaves room for rounding, so a target lying right on a border still counts as inside.
    constexpr float eps = 1e-3f;
    if (target.x < minBorderX - eps || target.x > maxBorderX + eps || target.z < minBorderZ - eps ||
        target.z > maxBorderZ + eps)
        return;
    Vector3 local = rig.localPosition();
    const Vector3 kept(Mathf::Clamp(local.x, minBorderX, maxBorderX), local.y, Mathf::Clamp(local.z, minBorderZ, maxBorderZ));
    if (kept != local) rig.SetLocalPosition(kept);
}

void BaseRoom::ReadInput(Transform& rig, float size) {
    const int count = Input::touchCount();
    if (count >= 2) {
        const Touch t0 = Input::GetTouch(0), t1 = Input::GetTouch(1);
        const Vector2 a = t0.position, b = t1.position;
        // A pinch starts afresh when a finger of it has just gone down (the last one may have
        // ended with both fingers lifted at once, leaving `zoom` set).
        if (!zoom || t0.phase == TouchPhase::Began || t1.phase == TouchPhase::Began) {
            prevTouchPosition = a;
            prevTouchPosition2 = b;
            zoom = true;
        }
        // Spreading the fingers zooms in.
        cameraTargetZoom += (Vec::Distance(a, b) - Vec::Distance(prevTouchPosition, prevTouchPosition2)) * -0.1f;
        prevTouchPosition = a;
        prevTouchPosition2 = b;
    } else if (count == 1) {
        const Touch t = Input::GetTouch(0);
        // When one finger of a pinch lifts, the drag restarts from the other one; measuring from
        // the old point could make the camera jump.
        if (zoom || t.phase == TouchPhase::Began) {
            zoom = false;
            prevTouchPosition = t.position;
        }
        if (t.phase == TouchPhase::Moved) {
            const float dx = (t.position.x - prevTouchPosition.x) * 0.1f, dy = (t.position.y - prevTouchPosition.y) * 0.1f;
            // Drags scale with the zoom, so a wider view moves further for the same finger travel.
            // The minus sign moves the rig against the finger, as if the floor were being pulled
            // along.
            const float s = size / -55.0f;
            const Vector3 local = rig.localPosition();
            // Each screen direction moves along both floor axes: at size 55 a drag of 10 to the
            // right gives dx = 1 and s = -1, so x falls by 1 and z rises by 1. Clamping here keeps
            // a dragged target inside the borders.
            const float x = Mathf::Clamp(local.x + (dx + dy) * s, minBorderX, maxBorderX);
            const float z = Mathf::Clamp(local.z + (dy - dx) * s, minBorderZ, maxBorderZ);
            const Vector3 origin = rig.parent() ? rig.parent()->position() : Vector3(0);
            // Back to world coordinates, which Update eases the rig in.
            cameraTargetPosition = Vector3(x, local.y, z) + origin;
            prevTouchPosition = t.position;
        }
    }
    const float wheel = Input::mouseScrollDelta().y;
    // Read whatever the touch count; scrolling up zooms in.
    if (wheel != 0) cameraTargetZoom -= wheel * wheelZoomStep;
}
