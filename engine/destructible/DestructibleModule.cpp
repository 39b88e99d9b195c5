/*
 * Registers the enums and components of breakable sprites with the type registry, under the names
 * given here and with Behaviour as the base of each component.
 */
#include "engine/destructible/DestructibleModule.h"

#include "engine/destructible/DestructibleFixtureGroup.h"
#include "engine/destructible/DestructibleSpawner.h"
#include "engine/destructible/DestructibleSprite.h"
#include "engine/destructible/ExplosionStamp.h"
#include "engine/destructible/RepeatStamp.h"
#include "engine/resources/TypeRegistry.h"

namespace DestructibleModule {

void RegisterTypes() {
    auto& r = TypeRegistry::Get();
    // Each number has to equal the value the C++ enum gives that name, as Circle = 0 and Box = 1
    // do in DestructibleCut.h; otherwise a name would select a different shape.
    r.AddEnum<DestructibleShape>("DestructibleShape", {{"Circle", 0}, {"Box", 1}});
    r.AddEnum<DestructibleAnchor>("DestructibleAnchor", {{"Sides", 0}, {"Bottom", 1}, {"Largest", 2}, {"Left", 3}, {"Right", 4}});
    r.Add<DestructibleSprite>("DestructibleSprite", &DestructibleSprite::Reflect).Base<Behaviour>();
    r.Add<ExplosionStamp>("ExplosionStamp", &ExplosionStamp::Reflect).Base<Behaviour>();
    r.Add<RepeatStamp>("RepeatStamp", &RepeatStamp::Reflect).Base<Behaviour>();
    r.Add<DestructibleSpawner>("DestructibleSpawner", &DestructibleSpawner::Reflect).Base<Behaviour>();
    r.Add<DestructibleFixtureGroup>("DestructibleFixtureGroup", &DestructibleFixtureGroup::Reflect).Base<Behaviour>();
}

} // namespace DestructibleModule
