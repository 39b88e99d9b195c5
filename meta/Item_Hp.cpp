/*
 * Shows a health bar above a target and returns it to the pool when the target is gone. Show binds
 * the target and places the bar, LateUpdate watches whether the target still exists, and ReturnHP
 * hands the bar back.
 */
#include "meta/Item_Hp.h"

#include "core/UIManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "world/CommonFunc.h"

void Item_Hp::Reflect(TypeBuilder<Item_Hp>& t) {
    t.Field("m_offset", &Item_Hp::m_offset);
    t.Field("m_slider", &Item_Hp::m_slider);
    t.Method("ReturnHP", &Item_Hp::ReturnHP);
}

void Item_Hp::Initialize(GameObject* canvas) {
    Canvas* c = canvas ? canvas->GetComponent<Canvas>() : nullptr;
    if (!c && canvas) c = canvas->GetComponentInChildren<Canvas>(true);
    m_canvas = Ref<Canvas>(c);
    m_rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(transform()));
}

void Item_Hp::Show(GameObject* target, float ratio) {
    m_target = Ref<GameObject>(target);
    // Kept apart from the reference because the id is still needed to return the bar after the
    // target has been destroyed.
    m_targetInstanceID = target ? target->GetInstanceID() : 0;
    m_time = 0;
    if (Image* fill = m_slider.get()) fill->SetFillAmount(ratio);
    hp = ratio;
    // Placed before it is activated, so the bar does not appear at its last target's position.
    SetPosition();
    gameObject()->SetActive(true);
}

void Item_Hp::SetPosition() {
    GameObject* target = m_target.get();
    if (!target) return;
    Vector2 at = CommonFunc::WorldToUISpace(Camera::main(), m_canvas.get(), target->transform()->position(), 0, m_offset);
    transform()->SetLocalPosition(Vector3(at.x, at.y, 0));
}

void Item_Hp::LateUpdate() {
    // A nonzero id with no object behind it means the target was destroyed; an id of 0 means none
    // is bound.
    if (m_target.id() != 0 && !m_target) ReturnHP();
}

void Item_Hp::ReturnHP() {
    // Unbinding first keeps LateUpdate from returning the same bar twice.
    m_target.reset();
    if (UIManager::IsInstance()) UIManager::instance()->ReturnHP(m_targetInstanceID, this);
    else gameObject()->SetActive(false);
}
