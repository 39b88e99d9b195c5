#pragma once
// The room's sliding double door: open exactly while something stands in its doorway, each
// leaf sliding toward its open or closed place at `doorSpped` units a second.
//
// The room lies off the 2D physics plane, so the doorway is a box of the room (`triggerSize`,
// centred on the door, in its own axes) that the door checks the children of `watched` (the
// room's characters and visitors) against every physics step; arrivals and departures go
// through ObjectEntered and ObjectLeft, as trigger contacts would.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

class BaseDoor : public Behaviour {
public:
    void FixedUpdate() override;
    void ObjectEntered(GameObject* go);
    void ObjectLeft(GameObject* go);
    bool OpenState() const { return openState; }
    int InsideCount() const { return static_cast<int>(inside.size()); }

    float doorSpped = 4;
    Ref<Transform> leftDoor, rightDoor;
    Vector3 openLeftDoorPosition{0, 0, 0}, closeLeftDoorPosition{0, 0, 0};
    Vector3 openRightDoorPosition{0, 0, 0}, closeRightDoorPosition{0, 0, 0};
    bool openState = false;
    Ref<Transform> watched;
    Vector3 triggerSize{4, 8, 4};

    static void Reflect(TypeBuilder<BaseDoor>& t);

private:
    bool InDoorway(const Transform& t) const;
    void Refresh();
    std::vector<Ref<GameObject>> inside;
};
