/*
 * Turns the live Box2D world into a flat list of coloured line segments in world units.
 * CollectSegments walks the enabled bodies and hands each fixture to Outline, which draws it by
 * shape type, then adds lines for the enabled joints. It reads the world as it stands, without
 * applying pending changes.
 */
#include "engine/physics/PhysicsDebug.h"

#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_detail;

namespace {

constexpr Color kDynamic{0.9f, 0.7f, 0.7f};
constexpr Color kSleeping{0.6f, 0.6f, 0.6f};
constexpr Color kStatic{0.5f, 0.9f, 0.5f};
constexpr Color kKinematic{0.5f, 0.5f, 0.9f};
constexpr Color kTrigger{0.95f, 0.85f, 0.2f};
constexpr Color kJoint{0.5f, 0.8f, 0.8f};

void Line(std::vector<PhysicsDebugSegment>& out, const b2Vec2& a, const b2Vec2& b, Color c) {
    out.push_back({FromB2(a), FromB2(b), c});
}

void Outline(std::vector<PhysicsDebugSegment>& out, const b2Transform& xf, const b2Shape* shape, Color c) {
    switch (shape->GetType()) {
    case b2Shape::e_circle: {
        auto* s = static_cast<const b2CircleShape*>(shape);
        b2Vec2 center = b2Mul(xf, s->m_p);
        const int n = 16;
        b2Vec2 prev = center + b2Vec2(s->m_radius, 0);
        for (int i = 1; i <= n; ++i) {
            // Sixteen chords of 22.5 degrees each: i = 4 ends at 90 degrees, and i = 16 returns to
            // the starting point. The ring itself ignores the body's rotation.
            float a = 2.0f * Mathf::PI * static_cast<float>(i) / n;
            b2Vec2 p = center + s->m_radius * b2Vec2(std::cos(a), std::sin(a));
            Line(out, prev, p, c);
            prev = p;
        }
        // A spoke shows the rotation.
        Line(out, center, center + s->m_radius * xf.q.GetXAxis(), c);
        break;
    }
    case b2Shape::e_polygon: {
        auto* s = static_cast<const b2PolygonShape*>(shape);
        // The modulo closes the outline: with 4 vertices, i = 3 joins vertex 3 to vertex 0.
        for (int32 i = 0; i < s->m_count; ++i)
            Line(out, b2Mul(xf, s->m_vertices[i]), b2Mul(xf, s->m_vertices[(i + 1) % s->m_count]), c);
        break;
    }
    case b2Shape::e_edge: {
        auto* s = static_cast<const b2EdgeShape*>(shape);
        Line(out, b2Mul(xf, s->m_vertex1), b2Mul(xf, s->m_vertex2), c);
        break;
    }
    case b2Shape::e_chain: {
        auto* s = static_cast<const b2ChainShape*>(shape);
        // Neighbours are joined without wrapping, so 4 vertices give 3 lines. A Box2D loop still
        // closes, because it stores its first vertex again at the end.
        for (int32 i = 0; i + 1 < s->m_count; ++i) Line(out, b2Mul(xf, s->m_vertices[i]), b2Mul(xf, s->m_vertices[i + 1]), c);
        break;
    }
    case b2Shape::e_typeCount: break;
    }
}

Color BodyColor(const b2Body* b) {
    switch (b->GetType()) {
    case b2_staticBody: return kStatic;
    case b2_kinematicBody: return kKinematic;
    case b2_dynamicBody: break;
    }
    // Sleep is shown for dynamic bodies alone; the other two types have returned by now.
    return b->IsAwake() ? kDynamic : kSleeping;
}

} // namespace

namespace PhysicsDebug {

void CollectSegments(std::vector<PhysicsDebugSegment>& out) {
    // Cleared before the world test, so a reused list holds no old lines when there is no world.
    out.clear();
    PhysicsWorld* w = PhysicsWorld::Instance();
    if (!w) return;
    b2World* world = w->world();
    for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        // The colour by body type goes to solid fixtures; sensors take the trigger colour whatever
        // their body is.
        Color c = BodyColor(b);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            Outline(out, b->GetTransform(), f->GetShape(), f->IsSensor() ? kTrigger : c);
    }
    for (b2Joint* j = world->GetJointList(); j; j = j->GetNext()) {
        if (!j->IsEnabled()) continue;
        b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
        // The world end of a joint has no body of its own to draw from.
        if (j->GetBodyA()->GetFixtureList()) Line(out, j->GetBodyA()->GetPosition(), a, kJoint);
        Line(out, a, b, kJoint);
        Line(out, b, j->GetBodyB()->GetPosition(), kJoint);
    }
}

} // namespace PhysicsDebug
