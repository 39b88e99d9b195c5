#pragma once
// What a joint component gets when its Box2D joint is made (internal to engine/physics).
// Bodies are already at their transforms' poses; points are in world units.
#include "engine/scene/Math.h"

class b2World;
class b2Body;

struct JointBuild {
    b2World* world = nullptr;
    b2Body* bodyA = nullptr;  // the connected body, or the world's anchor body
    b2Body* bodyB = nullptr;  // the body on the joint's object
    Vector2 anchorB{0, 0};    // world position of `anchor`
    Vector2 anchorA{0, 0};    // world position of `connectedAnchor`
    bool collideConnected = false;
};
