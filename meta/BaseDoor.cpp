/*
 * Keeps a list of the objects standing in the doorway and slides both leaves by whether that list
 * is empty. Each physics step tests the watched children against the doorway box, passes on only
 * the changes through ObjectEntered and ObjectLeft, then moves the leaves. The open flag is worked
 * out again from the list every step, so a value written from elsewhere does not last.
 */
#include "meta/BaseDoor.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

void BaseDoor::Reflect(TypeBuilder<BaseDoor>& t) {
    t.Field("doorSpped", &BaseDoor::doorSpped);
    t.Field("leftDoor", &BaseDoor::leftDoor);
    t.Field("rightDoor", &BaseDoor::rightDoor);
    t.Field("openLeftDoorPosition", &BaseDoor::openLeftDoorPosition);
    t.Field("closeLeftDoorPosition", &BaseDoor::closeLeftDoorPosition);
    t.Field("openRightDoorPosition", &BaseDoor::openRightDoorPosition);
    t.Field("closeRightDoorPosition", &BaseDoor::closeRightDoorPosition);
    t.Field("openState", &BaseDoor::openState);
    t.Field("watched", &BaseDoor::watched);
    t.Field("triggerSize", &BaseDoor::triggerSize);
}

// A null or an object already listed adds nothing, so a single departure undoes repeated arrivals.
void BaseDoor::ObjectEntered(GameObject* go) {
    if (!go) return;
    if (std::none_of(inside.begin(), inside.end(), [go](const Ref<GameObject>& r) { return r.get() == go; }))
        inside.emplace_back(go);
    Refresh();
}

void BaseDoor::ObjectLeft(GameObject* go) {
    std::erase_if(inside, [go](const Ref<GameObject>& r) { return r.get() == go; });
    Refresh();
}

// Whoever was destroyed inside has left too.
void BaseDoor::Refresh() {
    // A destroyed object is no longer among the watched children, so no ObjectLeft comes for it;
    // without this the door would stay open.
    std::erase_if(inside, [](const Ref<GameObject>& r) { return !r; });
    openState = !inside.empty();
}

bool BaseDoor::InDoorway(const Transform& t) const {
    // Measured in the door's own axes, so the box turns with the door. A size of 4, 8, 4 takes in
    // x from -2 to 2 and y from -4 to 4, edges included.
    const Vector3 local = transform()->InverseTransformPoint(t.position());
    return std::fabs(local.x) <= triggerSize.x * 0.5f && std::fabs(local.y) <= triggerSize.y * 0.5f &&
           std::fabs(local.z) <= triggerSize.z * 0.5f;
}

void BaseDoor::FixedUpdate() {
    if (Transform* parent = watched.get()) {
        // Walks a copy, so the loop does not depend on the parent's list staying as it was.
        for (Transform* child : std::vector<Transform*>(parent->children())) {
            GameObject* go = child->gameObject();
            // A character switched off while in the doorway counts as having left.
            const bool in = go->activeInHierarchy() && InDoorway(*child);
            const bool known = std::any_of(inside.begin(), inside.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
            if (in && !known) ObjectEntered(go);
            else if (!in && known) ObjectLeft(go);
        }
    }
    Refresh();
    // At 4 units a second and a step of 0.02 s a leaf moves 0.08; a door that changes its mind
    // turns back from where the leaf is.
    const float step = doorSpped * Time::fixedDeltaTime;
    if (Transform* l = leftDoor.get())
        l->SetLocalPosition(Vec::MoveTowards(l->localPosition(), openState ? openLeftDoorPosition : closeLeftDoorPosition, step));
    if (Transform* r = rightDoor.get())
        r->SetLocalPosition(Vec::MoveTowards(r->localPosition(), openState ? openRightDoorPosition : closeRightDoorPosition, step));
}
