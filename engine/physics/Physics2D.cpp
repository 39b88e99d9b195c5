/*
 * Holds the global physics settings and answers ray and overlap queries against the Box2D world.
 * Ray queries go through Cast and overlap queries through Query; both get the world from
 * QueryWorld, then collect hits in a Box2D callback that filters fixtures with Accept. Settings
 * are static and outlive a world, so a setter stores the value first and then updates the world if
 * one exists. Layer changes also refilter, because existing contacts were judged by the old
 * matrix.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <cmath>

using namespace physics_detail;

namespace {

constexpr Vector2 kDefaultGravity{0.0f, -9.81f};
// How far an endless ray reaches (metres). Box2D works in floats: a longer segment costs
// precision in the hit point.
constexpr float kEndlessRay = 1000.0f;

std::array<uint32_t, 32> AllCollide() {
    std::array<uint32_t, 32> m;
    m.fill(0xffffffffu);
    return m;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// The fixture passes the layer mask and the trigger setting.
Collider2D* Accept(b2Fixture* f, unsigned mask) {
    Collider2D* c = ColliderOf(f);
    if (!c) return nullptr;
    // The layer number selects a bit: layer 2 passes when the mask contains 4. The & 31 keeps the
    // shift below the width of the mask, beyond which it is undefined.
    if (!((mask >> (c->gameObject()->layer & 31)) & 1u)) return nullptr;
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return nullptr;
    return c;
}

b2World* QueryWorld() {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Pending changes go in before the search where the world allows it, so a query does not look
    // at outdated shapes.
    w.FlushIfAllowed();
    return w.world();
}

RaycastHit2D MakeHit(Collider2D* c, b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction, float length) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = BodyOf(f->GetBody());
    hit.transform = c->transform();
    hit.point = FromB2(point);
    hit.normal = FromB2(normal);
    hit.fraction = fraction;
    hit.distance = fraction * length;
    return hit;
}

// The value returned to Box2D steers the cast: -1 skips the fixture, a fraction shortens the ray
// to that point, and 1 goes on at the current length. Fixtures arrive in no particular order of
// distance.
struct RayCast : public b2RayCastCallback {
    unsigned mask = 0;
    bool all = false;
    float length = 0;
    float requested = 0;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = Accept(f, mask);
        if (!c) return -1.0f;
        RaycastHit2D hit = MakeHit(c, f, point, normal, fraction * length / requested, requested);
        if (!all) {
            // Replacing the earlier hit is right because the ray was already shortened to it, so a
            // later report cannot be farther away.
            hits.assign(1, hit);
            return fraction; // only nearer hits from here on
        }
        // A collider of several shapes is reported once, at its nearest.
        for (RaycastHit2D& h : hits)
            if (h.collider == c) {
                if (hit.distance < h.distance) h = hit;
                // The ray keeps its full length, or colliders behind this one would be missed.
                return 1.0f;
            }
        hits.push_back(hit);
        return 1.0f;
    }
};

std::vector<RaycastHit2D> Cast(Vector2 origin, Vector2 direction, float distance, unsigned mask, bool all) {
    b2World* world = QueryWorld();
    float len = glm::length(direction);
    // Written as !(len > 0) so that a NaN length is refused along with zero. An infinite distance
    // passes and is cut to kEndlessRay below.
    if (!world || !(len > 0) || !Finite(origin) || !Finite(direction) || std::isnan(distance) || distance < 0) return {};
    Vector2 dir = direction / len;
    float reach = std::isfinite(distance) ? distance : kEndlessRay;
    // Box2D asserts on a ray of zero length, so a distance of 0 returns no hits.
    if (reach <= 0) return {};
    RayCast cb;
    cb.mask = mask;
    cb.all = all;
    cb.length = reach;
    // Fractions refer to this length. A hit 5 units away has fraction 0.25 for a distance of 20,
    // but 0.005 for an endless ray, which counts as 1000.
    cb.requested = std::isfinite(distance) ? distance : reach;
    world->RayCast(&cb, ToB2(origin), ToB2(origin + dir * reach));
    // Box2D reports hits in the order of its tree, so nearest first has to be made here.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return cb.hits;
}

struct Overlap : public b2QueryCallback {
    unsigned mask = 0;
    bool all = false;
    const b2Shape* probe = nullptr; // null: a point test
    b2Vec2 point{0, 0};
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = Accept(f, mask);
        // A collider with several fixtures is listed once; checking that first also saves the
        // shape test. Returning true moves on to the next candidate.
        if (!c || std::find(found.begin(), found.end(), c) != found.end()) return true;
        bool hit = false;
        if (!probe) {
            hit = f->TestPoint(point);
        } else {
            b2Transform identity;
            // The probe circle is already in world coordinates, so it gets the identity transform
            // while the shape gets its body's.
            identity.SetIdentity();
            const b2Shape* shape = f->GetShape();
            // A chain shape has one child per segment, and b2TestOverlap compares a single child
            // at a time.
            for (int32 i = 0; i < shape->GetChildCount() && !hit; ++i)
                hit = b2TestOverlap(probe, 0, shape, i, identity, f->GetBody()->GetTransform());
        }
        if (!hit) return true;
        found.push_back(c);
        // False ends the search, so a query for one collider returns the first one met, not the
        // nearest.
        return all;
    }
};

std::vector<Collider2D*> Query(Vector2 center, float radius, unsigned mask, bool all) {
    b2World* world = QueryWorld();
    if (!world || !Finite(center) || !std::isfinite(radius)) return {};
    Overlap cb;
    cb.mask = mask;
    cb.all = all;
    cb.point = ToB2(center);
    b2CircleShape circle;
    // A radius of 0 or less leaves probe null and becomes a point test. Edge and chain shapes have
    // no inside, so a point test does not find them, whereas a circle can.
    if (radius > 0) {
        circle.m_p = ToB2(center);
        circle.m_radius = radius;
        cb.probe = &circle;
    }
    b2AABB box;
    // The box merely picks candidates and the callback does the exact test. The margin gives a
    // point query a box with some area: radius 0 searches 0.0001 to each side, radius 2 searches
    // 2.0001.
    float r = std::max(radius, 0.0f) + 1e-4f;
    box.lowerBound.Set(center.x - r, center.y - r);
    box.upperBound.Set(center.x + r, center.y + r);
    world->QueryAABB(&cb, box);
    return cb.found;
}

} // namespace

Vector2 Physics2D::gravity_ = kDefaultGravity;
std::array<uint32_t, 32> Physics2D::collisionMask_ = AllCollide();
int Physics2D::velocityIterations = 8;
bool Physics2D::continuousPhysics = true;
int Physics2D::positionIterations = 3;
bool Physics2D::queriesHitTriggers = true;

Vector2 Physics2D::gravity() { return gravity_; }

void Physics2D::SetGravity(Vector2 g) {
    gravity_ = g;
    // Box2D keeps its own copy of gravity, so a running world has to be told as well.
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->world()->SetGravity(ToB2(g));
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Log::Errorf("Physics2D::IgnoreLayerCollision: layers must be 0..31, got {} and {}", layerA, layerB);
        return;
    }
    // Both rows change so that the matrix stays symmetric. Ignoring layers 3 and 5 clears bit 5
    // (32) in row 3 and bit 3 (8) in row 5; with equal layers the two writes hit the same bit.
    uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    if (ignore) {
        collisionMask_[static_cast<size_t>(layerA)] &= ~bitB;
        collisionMask_[static_cast<size_t>(layerB)] &= ~bitA;
    } else {
        collisionMask_[static_cast<size_t>(layerA)] |= bitB;
        collisionMask_[static_cast<size_t>(layerB)] |= bitA;
    }
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer reads as not ignored, whereas GetLayerCollisionMask gives it an empty mask.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !((collisionMask_[static_cast<size_t>(layerA)] >> layerB) & 1u);
}

unsigned Physics2D::GetLayerCollisionMask(int layer) {
    return ValidLayer(layer) ? collisionMask_[static_cast<size_t>(layer)] : 0u;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    std::vector<RaycastHit2D> hits = Cast(origin, direction, distance, layerMask, false);
    // A miss returns a default hit, whose null collider makes it test false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, unsigned layerMask) {
    return Cast(origin, direction, distance, layerMask, true);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, unsigned layerMask) {
    auto found = Query(point, 0, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, unsigned layerMask) {
    return Query(point, 0, layerMask, true);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, unsigned layerMask) {
    auto found = Query(center, radius, layerMask, false);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, unsigned layerMask) {
    return Query(center, radius, layerMask, true);
}

void Physics2D::WakeUpArea(Vector2 min, Vector2 max) {
    // Without a world there is nothing to wake, so none is asked for through Get().
    PhysicsWorld* w = PhysicsWorld::Instance();
    b2World* world = w ? w->world() : nullptr;
    if (!world || !Finite(min) || !Finite(max)) return;
    struct Wake : public b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            return true;
        }
    } wake;
    b2AABB box;
    // The corners may be given in any order: (3, 0) and (1, 2) become (1, 0) and (3, 2), as b2AABB
    // needs lower <= upper.
    box.lowerBound = ToB2(glm::min(min, max));
    box.upperBound = ToB2(glm::max(min, max));
    world->QueryAABB(&wake, box);
}

void Physics2D::Simulate(float step) { PhysicsWorld::Get().OnFixedStep(step); }

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->SyncTransforms();
}

void Physics2D::ResetSettings() {
    // These values repeat the definitions of the static members above, so a changed default has to
    // be changed in both places.
    velocityIterations = 8;
    positionIterations = 3;
    continuousPhysics = true;
    queriesHitTriggers = true;
    collisionMask_ = AllCollide();
    SetGravity(kDefaultGravity);
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->RefilterAll();
}
