// Ray casts and overlap queries: nearest hits, every hit, layer masks and triggers.
#include "PhysicsFixture.h"

#include "engine/physics/PolygonCollider2D.h"

namespace {

class PhysicsQuery : public PhysicsFixture {
protected:
    // Three boxes along +x at x = 3, 6 and 9 (the middle one a trigger on the Effect layer).
    void SetUp() override {
        PhysicsFixture::SetUp();
        const float xs[] = {3, 6, 9};
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("Box" + std::to_string(i));
            go->transform()->SetPosition({xs[i], 0, 0});
            boxes[i] = go->AddComponent<BoxCollider2D>();
        }
        boxes[1]->SetIsTrigger(true);
        boxes[1]->gameObject()->layer = Layers::Effect;
        boxes[2]->gameObject()->layer = Layers::IgnoreRaycast;
    }
    BoxCollider2D* boxes[3] = {};
};

TEST_F(PhysicsQuery, RaycastFindsTheNearestColliderWithPointNormalAndDistance) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, boxes[0]);
    EXPECT_EQ(hit.transform, boxes[0]->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // Short of the first box: nothing; a limited ray gives the fraction of its length.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f));
    RaycastHit2D limited = Physics2D::Raycast({0, 0}, {1, 0}, 5.0f);
    EXPECT_NEAR(limited.fraction, 0.5f, 1e-4f);
    // From the other side, and upwards past everything.
    EXPECT_EQ(Physics2D::Raycast({20, 0}, {-1, 0}, 100, Physics2D::AllLayers).collider, boxes[2]);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0})); // no direction
}

TEST_F(PhysicsQuery, MasksAndTheTriggerSettingFilterHits) {
    struct Case { unsigned mask; bool triggers; std::vector<int> expected; };
    const Case cases[] = {
        {Physics2D::AllLayers, true, {0, 1, 2}},
        {Physics2D::DefaultRaycastLayers, true, {0, 1}}, // Ignore Raycast left out
        {Physics2D::AllLayers, false, {0, 2}},
        {Layers::Mask(Layers::Effect), true, {1}},
        {Layers::Mask(Layers::Water), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Physics2D::queriesHitTriggers = c.triggers;
        std::vector<int> got;
        for (const RaycastHit2D& h : Physics2D::RaycastAll({0, 0}, {1, 0}, INFINITY, c.mask))
            for (int i = 0; i < 3; ++i)
                if (h.collider == boxes[i]) got.push_back(i);
        EXPECT_EQ(got, c.expected); // nearest first
        RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0}, INFINITY, c.mask);
        EXPECT_EQ(first.collider, c.expected.empty() ? nullptr : boxes[c.expected.front()]);
    }
}

TEST_F(PhysicsQuery, OverlapPointAndCircle) {
    EXPECT_EQ(Physics2D::OverlapPoint({3.2f, 0.3f}), boxes[0]);
    EXPECT_EQ(Physics2D::OverlapPoint({4.0f, 0.0f}), nullptr);
    EXPECT_TRUE(boxes[0]->OverlapPoint({3.2f, 0.3f}));
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.6f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({4.2f, 0}, 0.8f), boxes[0]); // reaches the first box only
    auto both = Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f);
    EXPECT_EQ(both.size(), 2u); // and the trigger beyond it
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapCircleAll({4.5f, 0}, 1.2f).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 0}, 1.2f), boxes[0]);
    EXPECT_EQ(Physics2D::OverlapCircleAll({6, 0}, 10.0f, Physics2D::AllLayers).size(), 2u);
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(Physics2D::OverlapPointAll({6, 0}).size(), 1u);
}

TEST_F(PhysicsQuery, QueriesSeeCollidersAddedAndMovedThisFrame) {
    GameObject* late = GameObject::Create("Late");
    late->transform()->SetPosition({1, 0, 0});
    auto* poly = late->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{-0.2f, -0.2f}, {0.2f, -0.2f}, {0, 0.3f}});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, poly);
    boxes[0]->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr);
    // A moved transform reaches the queries at the next step, or when synced.
    boxes[2]->transform()->SetPosition({9, 5, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({9, 5}, Physics2D::AllLayers), nullptr);
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({9, 5}, Physics2D::AllLayers), boxes[2]);
}

} // namespace
