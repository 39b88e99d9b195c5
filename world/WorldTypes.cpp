/*
 * Fills the type registry with the world's behaviours, pairing each class with a name, its Reflect
 * function and Behaviour as its base. Nothing is registered by static initialisers here, so these
 * entries exist only once RegisterWorldTypes has run.
 */
#include "core/GameTypes.h"
#include "world/AniEndEvent.h"
#include "world/BackgroundScroll.h"
#include "world/Bomb.h"
#include "world/DestroyTime.h"
#include "world/slider.h"
#include "world/Effect.h"
#include "world/EffectManager.h"
#include "world/Enemy.h"
#include "world/Explosion.h"
#include "world/GroundOutline.h"
#include "world/Missile.h"
#include "world/MissileMovement.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Punch.h"
#include "world/Shield.h"
#include "world/SoundManager.h"
#include "world/SoundPlay.h"
#include "world/StageWall.h"
#include "world/Weapon.h"

void RegisterWorldTypes() {
    // Bound by reference, so the entries go into the shared registry and not into a local copy.
    auto& r = TypeRegistry::Get();
    // The string is the registered name and is independent of the C++ class name, so renaming a
    // class need not change it. A new behaviour needs its header included above, a static Reflect
    // taking its own TypeBuilder, and a line here.
    r.Add<EffectManager>("EffectManager", &EffectManager::Reflect).Base<Behaviour>();
    r.Add<Effect>("Effect", &Effect::Reflect).Base<Behaviour>();
    r.Add<SoundManager>("SoundManager", &SoundManager::Reflect).Base<Behaviour>();
    r.Add<SoundPlay>("SoundPlay", &SoundPlay::Reflect).Base<Behaviour>();
    r.Add<AniEndEvent>("AniEndEvent", &AniEndEvent::Reflect).Base<Behaviour>();
    r.Add<DestroyTime>("DestroyTime", &DestroyTime::Reflect).Base<Behaviour>();
    r.Add<BackgroundScroll>("BackgroundScroll", &BackgroundScroll::Reflect).Base<Behaviour>();
    // Lower-case slider is the behaviour from world/slider.h, a different class from the UI Slider
    // that it listens to.
    r.Add<slider>("slider", &slider::Reflect).Base<Behaviour>();
    r.Add<Player>("Player", &Player::Reflect).Base<Behaviour>();
    r.Add<MissileMovement>("MissileMovement", &MissileMovement::Reflect).Base<Behaviour>();
    r.Add<Punch>("Punch", &Punch::Reflect).Base<Behaviour>();
    r.Add<Weapon>("Weapon", &Weapon::Reflect).Base<Behaviour>();
    r.Add<Shield>("Shield", &Shield::Reflect).Base<Behaviour>();
    r.Add<StageWall>("StageWall", &StageWall::Reflect).Base<Behaviour>();
    r.Add<GroundOutline>("GroundOutline", &GroundOutline::Reflect).Base<Behaviour>();
    r.Add<Enemy>("Enemy", &Enemy::Reflect).Base<Behaviour>();
    r.Add<Person>("Person", &Person::Reflect).Base<Behaviour>();
    r.Add<Explosion>("Explosion", &Explosion::Reflect).Base<Behaviour>();
    r.Add<Bomb>("Bomb", &Bomb::Reflect).Base<Behaviour>();
    r.Add<Missile>("Missile", &Missile::Reflect).Base<Behaviour>();
}
