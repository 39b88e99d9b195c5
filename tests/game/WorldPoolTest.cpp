// The pools: effects by type (reuse, the collider window, the China edition's missing blood),
// sound players (one-shots and the single player of the other types, nothing with sound
// off), the gold drops that credit on arrival, and the end-of-animation actions.
#include "WorldFixture.h"

#include "engine/audio/AudioSource.h"
#include "world/AniEndEvent.h"
#include "world/Effect.h"
#include "world/SoundPlay.h"

namespace world_test {
namespace {

class WorldPool : public WorldFixture {
protected:
    Transform* Parent() {
        // Made on first use and kept for the rest of the test, so the effects of one test share a
        // parent.
        if (!parent) parent = GameObject::Create("Parent")->transform();
        return parent;
    }
    // The 0.5 is how many seconds the effect stays shown; the tests that need it back in the pool
    // wait longer.
    Effect* Punch(Vector3 at = {0, 0, 0}) { return effects->CreateEffect(Parent(), EffectType::PunchExplosion, at, false, false, 0.5f); }
    Transform* parent = nullptr;
};

TEST_F(WorldPool, TwoExplosionsUseTwoInstancesAndAThirdReusesTheFirstReturned) {
    Effect* a = Punch({1, 2, 0});
    ASSERT_TRUE(a);
    // Two frames between the explosions make the first end before the second, which fixes the
    // order of return that the reuse check relies on.
    Frames(2);
    Effect* b = Punch({-1, 2, 0});
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(effects->ShownCount(), 2u);
    EXPECT_EQ(a->transform()->parent(), nullptr) << "not attached: detached again";
    EXPECT_FLOAT_EQ(a->transform()->position().x, 1.0f);
    Seconds(0.6f);
    EXPECT_EQ(effects->ShownCount(), 0u);
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 2u);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), effects->transform());
    Effect* c = Punch({0, 5, 0});
    // The pool hands out what came back first, not what came back last.
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(c->transform()->position().y, 5.0f);
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 1u);
}

TEST_F(WorldPool, ABlastsColliderIsLiveOnlyForItsWindowEachTimeItIsShown) {
    // The second round gets the instance the first gave back, so the collider has to be switched
    // on again, not just left as it was.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Effect* e = Punch();
        ASSERT_TRUE(e->collider);
        EXPECT_EQ(e->gameObject()->tag, "Explosion");
        EXPECT_TRUE(e->collider->enabled());
        Seconds(0.15f);
        EXPECT_FALSE(e->collider->enabled()) << "window of " << e->m_colliderOffTime << " s";
        Seconds(0.5f);
    }
}

TEST_F(WorldPool, AnAttachedEffectFollowsItsParent) {
    Effect* e = effects->CreateEffect(Parent(), EffectType::DieWater, Vector3(0, 1, 0), true, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->transform()->parent(), Parent());
    Parent()->SetPosition(Vector3(3, 0, 0));
    EXPECT_FLOAT_EQ(e->transform()->position().x, 3.0f);
    EXPECT_FLOAT_EQ(e->transform()->position().y, 1.0f);
}

TEST_F(WorldPool, TheChinaEditionShowsNoBloodAndMissingTypesAreLogged) {
    // A copy of the first entry under the blood type gives that type something to show. Without it
    // the call would return null in either edition and the China rule would go unseen.
    EffectData blood = effects->m_effectList.front();
    blood.effectType = EffectType::BloodExplosion;
    effects->m_effectList.push_back(blood);
    struct Case { bool china; EffectType type; bool shown; const char* log; };
    // BloodDrip has no entry: the China edition drops it and the other one logs it. A null log
    // means the captured messages aren't checked for that row.
    const Case cases[] = {
        {true, EffectType::BloodExplosion, false, nullptr},
        {true, EffectType::BloodDrip, false, nullptr},
        {true, EffectType::PunchExplosion, true, nullptr},
        {false, EffectType::BloodExplosion, true, nullptr},
        {false, EffectType::BloodDrip, false, "Effect is null : BloodDrip"},
        {true, EffectType::BombExplosion, false, "Effect is null : BombExplosion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.china << " " << EnumName(c.type));
        game->isChina = c.china;
        Log::ClearCaptured();
        // Effects from earlier rows may still be shown, as no frame runs in this loop, so the
        // change is measured rather than the total.
        size_t before = effects->ShownCount();
        Effect* e = effects->CreateEffect(Parent(), c.type, Vector3(0), false, false);
        EXPECT_EQ(e != nullptr, c.shown);
        EXPECT_EQ(effects->ShownCount(), before + (c.shown ? 1 : 0));
        if (c.log) {
            EXPECT_EQ(CapturedCount(c.log), 1);
        }
    }
}

TEST_F(WorldPool, AnEffectWithoutAParentGoesStraightToThePool) {
    // The instance is still made, but it goes to the pool and the caller gets null.
    EXPECT_EQ(effects->CreateEffect(nullptr, EffectType::PunchExplosion, Vector3(0), false, false), nullptr);
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 1u);
    EXPECT_EQ(effects->ShownCount(), 0u);
    Effect* e = Punch();
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 0u) << "and is the next one used";
    EXPECT_EQ(e->EffectType(), EffectType::PunchExplosion);
}

TEST_F(WorldPool, ReleaseAllTakesEveryShownEffectBack) {
    Punch();
    Punch();
    effects->CreateEffect(Parent(), EffectType::ShieldExplosion, Vector3(0), false, false);
    effects->ReleaseAllEffect();
    EXPECT_EQ(effects->ShownCount(), 0u);
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 2u);
    EXPECT_EQ(effects->PooledCount(EffectType::ShieldExplosion), 1u);
    Seconds(1.0f); // their timers died with them: nothing is returned twice
    EXPECT_EQ(effects->PooledCount(EffectType::PunchExplosion), 2u);
}

TEST_F(WorldPool, TheWarmUpMakesEveryEffectOnceAsleepAndDropsThemLater) {
    effects->LoadeEffects();
    ASSERT_GE(effects->loadEffects.size(), 7u);
    for (auto& go : effects->loadEffects) EXPECT_FALSE(go->activeInHierarchy());
    Seconds(2.1f);
    // The entries are handles that read false once their objects are destroyed.
    for (auto& go : effects->loadEffects) EXPECT_FALSE(go);
}

// ---- sounds ---------------------------------------------------------------------------------

TEST_F(WorldPool, WithSoundOffNoPlayerIsMade) {
    user->sound = 0;
    EXPECT_EQ(sounds->Play(SoundType::DieEnemy), nullptr);
    EXPECT_EQ(sounds->Play(SoundType::Rolling), nullptr);
    // No child at all: sound off must stop the player from being made, not just keep it silent.
    EXPECT_EQ(sounds->transform()->childCount(), 0);
}

TEST_F(WorldPool, OneShotPlayersComeBackWhenTheirClipEnds) {
    SoundPlay* a = sounds->Play(SoundType::DieEnemy);
    SoundPlay* b = sounds->Play(SoundType::DieEnemy);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->audioSource->isPlaying());
    EXPECT_EQ(a->SoundType(), SoundType::DieEnemy);
    Seconds(0.6f); // the clip is 0.5 s
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // Both players came back on their own, and the next request takes the first of them instead of
    // making a third.
    EXPECT_EQ(sounds->m_soundDictionary[SoundType::DieEnemy].size(), 2u);
    SoundPlay* c = sounds->Play(SoundType::DieEnemy);
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(sounds->transform()->childCount(), 2);
}

TEST_F(WorldPool, AnotherTypeKeepsOnePlayerAndARequestRestartsIt) {
    SoundPlay* a = sounds->Play(SoundType::Rolling);
    ASSERT_TRUE(a);
    // At 60 frames a second this is 0.5 s of play, so a time near 0 after the next request means
    // the same player began again.
    Frames(30);
    EXPECT_GT(a->audioSource->time(), 0.4f);
    SoundPlay* b = sounds->Play(SoundType::Rolling);
    EXPECT_EQ(b, a);
    EXPECT_LT(a->audioSource->time(), 0.02f);
    EXPECT_EQ(sounds->transform()->childCount(), 1);
    sounds->ReleaseSound(SoundType::Rolling);
    EXPECT_FALSE(a->audioSource->isPlaying());
    EXPECT_EQ(sounds->Play(SoundType::Button), nullptr) << "no line for it";
}

// ---- gold drops -------------------------------------------------------------------------------

TEST_F(WorldPool, FiveGoldDropsArriveApartAndCreditFiveTimes) {
    const int start = user->Gold();
    // The index i sets the delay: a drop arrives 0.03 s after the one before.
    for (int i = 0; i < 5; ++i) ui->DropItem(ItemType::Gold, Vector3(0, 0, 0), Vector3(100, 200, 0), 10, i, true);
    std::vector<int> creditFrames;
    int gold = start;
    // Single frames are stepped so that two credits in the same frame would show as a jump of 20
    // and fail.
    for (int frame = 1; frame <= 200; ++frame) {
        Frames(1);
        if (user->Gold() != gold) {
            EXPECT_EQ(user->Gold(), gold + 10) << "one drop at a time";
            gold = user->Gold();
            creditFrames.push_back(frame);
        }
    }
    EXPECT_EQ(gold, start + 50);
    ASSERT_EQ(creditFrames.size(), 5u);
    EXPECT_NEAR(creditFrames.front() / 60.0f, 2.0f, 0.05f) << "two legs of 1 s";
    for (size_t i = 1; i < creditFrames.size(); ++i) EXPECT_GE(creditFrames[i] - creditFrames[i - 1], 1);
    // Four gaps of 0.03 s make 0.12 s, about 7 frames, and a gap of 1.8 frames is what keeps two
    // arrivals off the same frame. The tolerance is 1.5 frames, for rounding at either end.
    EXPECT_NEAR((creditFrames.back() - creditFrames.front()) / 60.0f, 4 * 0.03f, 1.5f / 60.0f);
}

TEST_F(WorldPool, ADropOfAnotherTypeFliesButCreditsNothing) {
    const int start = user->Gold();
    ui->DropItem(ItemType::Ch, Vector3(0, 0, 0), Vector3(100, 200, 0), 10, 0, true);
    Seconds(2.5f);
    EXPECT_EQ(user->Gold(), start);
    // The 2.5 s outlast the two legs of 1 s, so the items have landed and are hidden again.
    for (auto& d : ui->m_dropItemList) EXPECT_FALSE(d->gameObject()->activeSelf()) << "back in the pool";
}

// ---- end-of-animation actions -------------------------------------------------------------------

TEST_F(WorldPool, AnAnimationsEndEventRemovesOrHidesItsObject) {
    struct Case { AniEndEventType type; int value; bool alive, active; };
    // Remove destroys the object and StageLoading hides it, while Off with value 1 and None leave
    // it as it was.
    const Case cases[] = {{AniEndEventType::Remove, 0, false, false}, {AniEndEventType::StageLoading, 2, true, false},
                          {AniEndEventType::Off, 1, true, true}, {AniEndEventType::None, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject* go = GameObject::Create("Animated");
        AniEndEvent* e = go->AddComponent<AniEndEvent>();
        e->eventType = c.type;
        Ref<GameObject> ref(go);
        MethodArg arg;
        arg.kind = MethodArg::Kind::Int;
        arg.i = c.value;
        // SendMessage returns how many receivers took the call, so 1 shows that the name and the
        // int argument found their method.
        EXPECT_EQ(SendMessage(go, "EndEvent", arg), 1);
        // Destruction takes effect with the frame, so the handle is read after it.
        Frames(1);
        EXPECT_EQ(static_cast<bool>(ref), c.alive);
        if (ref) {
            EXPECT_EQ(ref->activeSelf(), c.active);
        }
    }
}

} // namespace
} // namespace world_test
