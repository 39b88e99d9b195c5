#include "FlightPredictor.h"

#include "core/Stage.h"
#include "core/StageManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "world/Bomb.h"
#include "world/Enemy.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Shield.h"
#include "world/Struct.h"
#include "world/Switch.h"
#include "world/Weapon.h"

#include <algorithm>
#include <set>

namespace {

Quaternion Heading(float degrees) { return Quat::AngleAxis(degrees, Vec::forward); }

Vector2 Up(const Quaternion& q) {
    const Vector3 u = q * Vec::up;
    return Vector2(u.x, u.y);
}

// Colliders the fist never meets: its own kind, blasts, and anything switched off.
bool Ignored(Collider2D* c) {
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) return true;
    const int layer = c->gameObject()->layer;
    return layer == Layers::Punch || layer == Layers::Effect || c->gameObject()->CompareTag("Ragdoll");
}

struct QueryTriggers {
    bool saved;
    QueryTriggers() : saved(Physics2D::queriesHitTriggers) { Physics2D::queriesHitTriggers = true; }
    ~QueryTriggers() { Physics2D::queriesHitTriggers = saved; }
};

Enemy* EnemyOf(Collider2D* c) {
    if (!c->gameObject()->CompareTag("Enemy")) return nullptr;
    return c->gameObject()->GetComponent<Enemy>();
}

// A person still to rescue (or already standing beside the player), by its own collider.
Person* PersonOf(Collider2D* c) {
    if (!c->gameObject()->CompareTag("Person")) return nullptr;
    Person* p = c->gameObject()->GetComponent<Person>();
    return p && !p->isDie ? p : nullptr;
}

// The switch a fist would fire by touching `c`: an armed one that its trigger (a lever) or its
// body (a button; a motor structure, fired through its Struct) answers to.
Switch* SwitchOf(Collider2D* c, bool throughTrigger) {
    Switch* sw = c->gameObject()->GetComponent<Switch>();
    if (!sw) sw = c->GetComponentInParent<Switch>();
    if (!sw || sw->isOn || c->isTrigger() != throughTrigger) return nullptr;
    if (!sw->isUseSwitchOn) return sw;
    Struct* st = sw->GetComponent<Struct>();
    return !throughTrigger && st && st->isCollisionPunch ? sw : nullptr;
}

void Note(std::vector<const void*>& fired, const void* sw) {
    if (sw && std::find(fired.begin(), fired.end(), sw) == fired.end()) fired.push_back(sw);
}

} // namespace

bool FlightPredictor::Prepare() {
    Stage* stage = StageManager::instance()->CurrentStage();
    Player* player = stage ? stage->GetPlayer() : nullptr;
    if (!player || !player->rotateArm || !player->leftWrist) return false;
    const Vector3 p = player->rotateArm->transform()->position();
    pivot_ = Vector2(p.x, p.y);
    wristLocal_ = player->leftWrist->transform()->localPosition();
    rescue_ = !stage->PersonList().empty();
    Physics2D::SyncTransforms();
    return true;
}

void FlightPredictor::Pickups(State& s) const {
    for (Collider2D* c : Physics2D::OverlapCircleAll(s.p, s.radius, Physics2D::AllLayers)) {
        if (Ignored(c)) continue;
        Weapon* w = c->gameObject()->GetComponent<Weapon>();
        if (!w || w->weaponType == s.weapon) continue;
        if (w->weaponType == WeaponType::Glove) {
            s.weapon = WeaponType::Glove;
            if (w->colliderScale > 0) s.radius = w->colliderScale;
            return;
        }
        if (w->weaponType == WeaponType::Hand || w->weaponType == WeaponType::Drill) {
            s.weapon = w->weaponType;
            return;
        }
    }
}

void FlightPredictor::Levers(const State& s, std::vector<const void*>& fired) const {
    for (Collider2D* c : Physics2D::OverlapCircleAll(s.p, s.radius, Physics2D::AllLayers))
        if (!Ignored(c)) Note(fired, SwitchOf(c, true));
}

FlightPredictor::Hit FlightPredictor::Touches(Vector2 p, float radius, int frame, WeaponType weapon, Collider2D** what) const {
    const bool drill = weapon == WeaponType::Drill, hand = weapon == WeaponType::Hand;
    // A hand is solid at once; a fist only after its first frames; a drill never.
    const bool solid = hand || (!drill && frame >= kSolidFrame);
    Hit found = Hit::None;
    for (Collider2D* c : Physics2D::OverlapCircleAll(p, radius, Physics2D::AllLayers)) {
        if (Ignored(c)) continue;
        GameObject* go = c->gameObject();
        Hit h = Hit::None;
        if (go->GetComponent<Shield>()) h = Hit::Shield;
        else if (Enemy* e = EnemyOf(c)) h = e->isDie ? Hit::None : Hit::Enemy;
        else if (go->CompareTag("Bomb")) h = Hit::Bomb;
        else if (go->CompareTag("StageWall")) h = Hit::Static;
        else if (go->CompareTag("Player") || c->GetComponentInParent<Player>()) h = frame >= kSolidFrame ? Hit::Player : Hit::None;
        else if (Person* person = PersonOf(c)) {
            // A hand catches a person waiting to be rescued; anything else harms it.
            if (hand && !c->isTrigger()) h = person->isRescue ? Hit::Person : Hit::Rescue;
            else if (frame >= kSolidFrame || hand) h = Hit::Person;
        } else if (c->isTrigger()) h = Hit::None; // pickups and the like change the fist, they do not stop it
        else if (drill) h = Hit::None;          // a drill goes through ground and everything solid
        else if (solid) {
            Rigidbody2D* rb = c->attachedRigidbody();
            h = rb && rb->simulated() && rb->bodyType() == RigidbodyType2D::Dynamic ? Hit::Loose : Hit::Static;
        }
        // A shield in the way wins: the fist bounces off before it reaches the body.
        if (h == Hit::Shield) {
            *what = c;
            return h;
        }
        if (h != Hit::None && found == Hit::None) {
            found = h;
            *what = c;
        }
    }
    return found;
}

float FlightPredictor::Blast(Vector2 p, bool glove, bool& hurtsPlayer) const {
    std::set<Enemy*> killed;
    std::set<GameObject*> pieces;
    std::vector<Vector2> blasts{p};
    std::vector<float> radii{glove ? kGloveBlast : kPunchBlast};
    std::set<GameObject*> bombs;
    for (size_t i = 0; i < blasts.size(); ++i) {
        for (Collider2D* c : Physics2D::OverlapCircleAll(blasts[i], radii[i], Physics2D::AllLayers)) {
            // Triggers (shields, pickups) do not feel a blast; the body behind a shield does.
            if (Ignored(c) || c->isTrigger()) continue;
            GameObject* go = c->gameObject();
            if (Enemy* e = EnemyOf(c)) {
                if (!e->isDie) killed.insert(e);
            } else if (go->CompareTag("Bomb")) {
                if (bombs.insert(go).second) {
                    const Vector3 b = go->transform()->position();
                    blasts.emplace_back(b.x, b.y);
                    radii.push_back(kBombBlast);
                }
            } else if (go->CompareTag("Player") || c->GetComponentInParent<Player>() || PersonOf(c)) {
                hurtsPlayer = true;
            } else if (Rigidbody2D* rb = c->attachedRigidbody(); rb && rb->simulated() && rb->bodyType() == RigidbodyType2D::Dynamic) {
                pieces.insert(go);
            }
        }
    }
    float score = 0;
    // In a rescue stage killing clears nothing (a little, so that a way past guards still ranks).
    for (Enemy* e : killed) score += rescue_ ? 5.0f : (e->maxHP > (glove ? kGloveDamage : 1.0f) ? 40.0f : 100.0f);
    score += 30.0f * static_cast<float>(bombs.size()) + 10.0f * static_cast<float>(pieces.size());
    return score;
}

FlightPredictor::State FlightPredictor::Start(float angle) const {
    State s;
    s.rot = Heading(angle);
    const Vector3 w = s.rot * wristLocal_;
    s.p = pivot_ + Vector2(w.x, w.y);
    return s;
}

FlightPredictor::Prediction FlightPredictor::Fly(const LaunchPlan& plan, State s, std::vector<State>* trace) const {
    QueryTriggers triggers;
    Prediction out;
    std::vector<const void*> fired;
    auto finish = [&](Prediction& p) {
        p.switches = static_cast<int>(fired.size());
        if (p.score >= 0) p.score += kSwitchScore * static_cast<float>(p.switches);
        return p;
    };
    for (; s.frame < kMaxFrames; ) {
        // This frame's steering, then its move; the physics meets the new place next frame.
        s.rot = Quat::Lerp(s.rot, Heading(plan.HeldAngle(s.frame)), kTurnBlend);
        s.p += Up(s.rot) * (kSpeed / 60.0f);
        const int f = s.frame++;
        // Before the state is kept: a turn planned from it must know what the fist carries.
        Pickups(s);
        Levers(s, fired);
        if (trace) trace->push_back(s);
        Collider2D* what = nullptr;
        const Hit h = Touches(s.p, s.radius, f, s.weapon, &what);
        if (h == Hit::None) continue;
        out.hit = h;
        out.collider = what;
        out.frame = f + 1;
        out.point = s.p;
        if (h == Hit::Rescue) {
            out.score = 100.0f;
            return finish(out);
        }
        if (h == Hit::Shield || h == Hit::Player || h == Hit::Person) {
            out.hurtsPlayer = h != Hit::Shield;
            if (out.hurtsPlayer) out.score = -1000.0f;
            return finish(out);
        }
        if (h == Hit::Static || h == Hit::Loose) Note(fired, SwitchOf(what, false));
        out.score = Blast(s.p, s.weapon == WeaponType::Glove, out.hurtsPlayer);
        if (h == Hit::Loose) out.score += 5.0f;
        if (out.hurtsPlayer) out.score = -1000.0f;
        return finish(out);
    }
    return finish(out);
}
