/*
 * Reacts to hits on a structure piece in one of two ways, chosen by isCollisionPunch: a blast
 * pushes the body, or a fist sets the hinge motor's direction and fires the Switch.
 */
#include "world/Struct.h"

#include "core/GameManager.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "world/Explosion.h"
#include "world/PhysicsExt.h"
#include "world/Switch.h"

void Struct::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    const Vector3 self = transform()->position();
    // Without contact points the piece's own position stands in, so the difference in x is 0 and a
    // motor keeps its direction.
    const Vector2 contact = collision.contacts.empty() ? Vector2(self.x, self.y) : collision.contacts.front().point;
    if (other->CompareTag("Explosion") && !isCollisionPunch) {
        float force = Explosion::DefaultForce, radius = Explosion::DefaultRadius, uplift = Explosion::DefaultUplift;
        if (Explosion* e = other->GetComponent<Explosion>()) {
            force = e->AddForceStruct();
            radius = e->ExplosionRadius();
            uplift = e->UpliftModifier();
        }
        if (GameManager::IsInstance()) GameManager::instance()->Vibrate();
        PhysicsExt::AddExplosionForce2(GetComponent<Rigidbody2D>(), force, Vector3(contact.x, contact.y, 0), radius, uplift, true);
        return;
    }
    if (!other->CompareTag("Punch") || !isCollisionPunch) return;
    Switch* sw = GetComponent<Switch>();
    if (!sw || sw->GetSwitchType() != SwitchType::HingeUseMotor) return;
    if (HingeJoint2D* hinge = GetComponent<HingeJoint2D>()) {
        // With speed 50 and the piece at x 2, a hit at 1.5 gives 0.5 > 0 and the speed becomes
        // -50; a hit at 2.5 leaves 50.
        JointMotor2D motor = hinge->motor();
        // Struck left of its position.
        if (self.x - contact.x > 0) motor.motorSpeed = -motor.motorSpeed;
        hinge->SetMotor(motor);
    }
    // Fired after SetMotor, so the motor starts with the direction already chosen.
    sw->SwitchOn();
}
