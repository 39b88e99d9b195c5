/*
 * Flies a launched weapon out and pulls it home along the same path. Update only turns it;
 * LateUpdate then moves it, through Fly on the way out and Pull on the way back. The line renderer
 * is both the drawn arm and the record of the path: Fly appends a point each frame and Pull
 * removes them from the end. StartReturn switches from one phase to the other for good, and Arrive
 * settles the player, the carried person and the stage before the object is destroyed.
 */
#include "world/MissileMovement.h"

#include "core/GameManager.h"
#include "core/LaunchJoystick.h"
#include "core/ResourceManager.h"
#include "core/Stage.h"
#include "core/StageManager.h"
#include "core/UIManager.h"
#include "core/UIPlay.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "world/Enemy.h"
#include "world/Person.h"
#include "world/Player.h"
#include "world/Punch.h"

#include <cmath>

void MissileMovement::Reflect(TypeBuilder<MissileMovement>& t) {
    t.Field("launchObj", &MissileMovement::launchObj);
    t.Field("lineRenderer", &MissileMovement::lineRenderer);
    t.Field("particleSystem", &MissileMovement::particleSystem);
    t.Field("meshRenderer", &MissileMovement::meshRenderer);
    t.Field("speed", &MissileMovement::speed);
    t.Field("backSpeed", &MissileMovement::backSpeed);
    t.Field("isLaunch", &MissileMovement::isLaunch);
    t.Field("fromStage", &MissileMovement::fromStage);
    t.Field("weaponType", &MissileMovement::weaponType);
}

void MissileMovement::Awake() { body_ = Ref<Rigidbody2D>(GetComponent<Rigidbody2D>()); }

void MissileMovement::Start() {
    // A joystick or stage that is already set is kept; only empty references are filled in.
    if (!joystick && UIManager::IsInstance())
        if (UIPlay* play = UIManager::instance()->UiPlay()) joystick = Ref<Joystick>(play->Joystick());
    if (!stage) stage = Ref<Stage>(StageManager::instance()->CurrentStage());
}

void MissileMovement::AddLinePoint(Vector3 point) {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    int n = line->positionCount();
    line->SetPositionCount(n + 1);
    // The arm is drawn at its own depth posZ, not at the weapon's; Pull puts Depth back in when it
    // reads the point.
    line->SetPosition(n, Vector3(point.x, point.y, posZ));
}

void MissileMovement::SetPosZ(float z) {
    // Points already on the line keep their old depth; only those added from now on take the new
    // one.
    posZ = z;
    if (GameObject* go = launchObj.get()) go->transform()->SetLocalPosition(Vector3(0, 0, z + LaunchObjDepth));
}

void MissileMovement::SetMaterial() {
    LineRenderer* line = lineRenderer.get();
    if (!line || !ResourceManager::IsInstance()) return;
    if (auto m = ResourceManager::instance()->GetMaterial()) line->material = m;
}

void MissileMovement::SetFacial(const std::shared_ptr<Texture>& texture) {
    MeshRendererBase* mesh = meshRenderer.get();
    if (!mesh || !texture) return;
    const auto& materials = mesh->materials();
    // The face is the second material, so a mesh with fewer than two is left as it is.
    if (materials.size() >= 2 && materials[1]) materials[1]->mainTexture = texture;
}

void MissileMovement::StartReturn(WeaponType) {
    // A second call must not run: it would set curBack again in the middle of the pull.
    if (back) return;
    back = true;
    if (!fromStage && GameManager::IsInstance())
        if (Player* p = GameManager::instance()->GetPlayer()) p->SetFacial(FacialType::None);
    // Index of the newest point, the end the pull starts from: 5 points give 4. With no line or an
    // empty one it is 0, and the next Pull arrives at once.
    curBack = lineRenderer ? lineRenderer->positionCount() - 1 : 0;
    if (curBack < 0) curBack = 0;
    // With its colliders off the weapon hits nothing more on the way home.
    for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) c->SetEnabled(false);
    if (ParticleSystem* trail = particleSystem.get()) trail->Stop();
}

void MissileMovement::FixedUpdate() {
    if (Rigidbody2D* rb = body_.get()) {
        // The transform alone moves the weapon, so any speed that contacts give the body is wiped
        // each physics step before it can push the weapon off its path.
        rb->SetVelocity(Vector2(0));
        rb->SetAngularVelocity(0);
    }
}

void MissileMovement::Update() {
    Vector2 d(0);
    if (back) {
        LineRenderer* line = lineRenderer.get();
        if (!line || curBack < 1 || curBack >= line->positionCount()) return;
        Vector3 a = line->GetPosition(curBack), b = line->GetPosition(curBack - 1);
        // Taken from the older point to the newer one, so the weapon keeps facing outwards while
        // it is drawn backwards.
        d = Vector2(a.x - b.x, a.y - b.y);
        if (glm::dot(d, d) < 1e-10f) return; // two points on one spot give no heading
    } else {
        Joystick* stick = joystick.get();
        // With isLaunch set the stick is not read, and the weapon flies on along its present
        // heading.
        if (isLaunch || !stick) return;
        Vector2 dir = stick->Direction();
        if (glm::dot(dir, dir) < 1e-10f) return;
        joyVec = Vector3(dir.x, dir.y, 0);
        d = dir;
    }
    // atan2(x, y) measures clockwise from up, while a positive turn about forward is
    // counter-clockwise, hence the minus. For d = (1, 0) it gives 90, so the turn is -90 degrees
    // and up points right.
    Quaternion target = Quat::AngleAxis(-std::atan2(d.x, d.y) * Mathf::Rad2Deg, Vec::forward);
    // Only a share of the remaining turn is made per frame, so the path bends instead of snapping
    // to the stick.
    transform()->SetRotation(Quat::Lerp(transform()->rotation(), target, TurnBlend));
}

void MissileMovement::LateUpdate() {
    if (back) Pull();
    else Fly();
}

void MissileMovement::Fly() {
    Transform* t = transform();
    // Flight goes along the object's own up axis, so the rotation set in Update is what steers it.
    Vector3 p = t->position() + t->up() * (speed * Time::deltaTime());
    p.z = Depth;
    t->SetPosition(p);
    AddLinePoint(p);
    SetEnemyMotion();
    // Walls and a lid end every flight, but nothing stops a drill under the ground of a stage
    // without a wall below it: it would fly on for good, its arm a point longer (and each
    // frame slower to draw) every frame. Half a view beyond the edges it is called back.
    if (Camera* cam = Camera::main()) {
        const Vector3 v = cam->WorldToViewportPoint(p);
        if (v.x < -0.5f || v.x > 1.5f || v.y < -0.5f || v.y > 1.5f)
            if (Punch* punch = GetComponent<Punch>()) punch->Return();
    }
}

void MissileMovement::Pull() {
    SetEnemyMotion();
    LineRenderer* line = lineRenderer.get();
    // The distance to cover this frame. With points 0.4 and 0.8 behind the weapon and a step of
    // 1.0, the first point is dropped, 0.6 is left, and the weapon moves 0.6 towards the second.
    float step = Time::deltaTime() * (weaponType == WeaponType::Hand ? HandBackSpeed : backSpeed);
    Transform* t = transform();
    while (curBack > 0 && line) {
        Vector3 target = line->GetPosition(curBack - 1);
        target.z = Depth;
        Vector3 at = t->position();
        float dist = Vec::Distance(at, target);
        if (step <= dist) {
            t->SetPosition(Vec::MoveTowards(at, target, step));
            break;
        }
        // Passed within this frame: the point goes, and the rest of the step is measured
        // from where the weapon still is.
        curBack -= 1;
        // The line shrinks together with curBack, which therefore stays the index of its last
        // point, and the drawn arm gets shorter.
        line->SetPositionCount(line->positionCount() - 1);
        step -= dist;
    }
    if (curBack <= 0) Arrive();
}

void MissileMovement::Arrive() {
    // A rocket fired by the stage leaves player, person and weapon untouched.
    if (fromStage) {
        Object::Destroy(gameObject());
        return;
    }
    GameManager* gm = GameManager::IsInstance() ? GameManager::instance() : nullptr;
    if (Player* player = gm ? gm->GetPlayer() : nullptr) {
        // Idle comes first, because a drill fist then replaces it through SetPunch.
        player->SetIdle();
        Punch* punch = GetComponent<Punch>();
        if (punch && punch->IsDrillPunch()) player->SetPunch();
    }
    Stage* st = stage.get();
    if (Person* person = gm ? gm->GetPerson() : nullptr) {
        if (person->IsCatchHand()) {
            person->SetHeld(false);
            person->AniCatchEnd();
            // Moved from the weapon to the stage before the weapon is destroyed, since a child
            // would be destroyed along with it.
            person->transform()->SetParent(st ? st->transform() : nullptr, true);
            if (Player* player = gm->GetPlayer()) {
                // Beside the player, and beside whoever was brought home before: set down on
                // the same spot, two persons would push each other over.
                int home = 0;
                // Counts the others already home: with two of them the new person stands at
                // RescueSpot + 2 * RescueSpacing to the player's right along x.
                if (st)
                    for (const Ref<Person>& other : st->PersonList())
                        if (other && other.get() != person && other->isRescue) ++home;
                Transform* pt = player->transform();
                const Vector3 at = pt->position() + Vector3(RescueSpot + RescueSpacing * static_cast<float>(home), 0, 0);
                person->transform()->SetPositionAndRotation(at, pt->rotation());
            }
        }
        // Set before the stage checks for a clear, and also for a person not held by the hand;
        // only the release and placing above depend on that.
        person->isRescue = true;
        if (st) st->CheckClearPersonRescue();
    }
    if (gm) gm->SetPerson(nullptr);
    if (st) st->SetWeapon();
    Object::Destroy(gameObject());
}

// Called every frame from both Fly and Pull, so an enemy's motion follows the weapon's distance as
// it changes.
void MissileMovement::SetEnemyMotion() {
    Stage* st = stage.get();
    if (!st) return;
    const float scare = StageManager::instance()->ScareMinDistance();
    const Vector3 at = transform()->position();
    for (const Ref<Enemy>& ref : st->Enemies()) {
        Enemy* enemy = ref.get();
        if (!enemy || enemy->isDie) continue;
        // Measured in the stage's plane: the weapon flies in front of the characters.
        Vector3 e = enemy->transform()->position();
        float dist = Vec::Distance(Vector2(at.x, at.y), Vector2(e.x, e.y));
        if (dist < scare) {
            // On the way back nobody is scared: near enemies dance just like the distant ones.
            if (back) {
                enemy->SetMotion(MotionType::Dance);
            } else {
                enemy->SetMotion(MotionType::Scare);
                enemy->SetScareFacialRotate();
            }
        } else {
            enemy->SetMotion(MotionType::Dance);
        }
    }
}
