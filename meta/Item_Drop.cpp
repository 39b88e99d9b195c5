/*
 * Flies a coin in two timed legs and settles its gold on landing. Show resets the state and starts
 * the flight, Update advances one leg at a time, and Arrive pays out and gives the widget back to
 * the pool. The flag start guards the flight: it is true only between Show and landing or
 * disabling, and so decides whether OnDisable still has something to settle. Initialize must come
 * first, since stage positions are converted with its canvas.
 */
#include "meta/Item_Drop.h"

#include "core/UIManager.h"
#include "data/UITextManager.h"
#include "data/UserDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "world/CommonFunc.h"

void Item_Drop::Reflect(TypeBuilder<Item_Drop>& t) {
    t.Field("m_gold", &Item_Drop::m_gold);
    t.Field("m_dropAnimation01", &Item_Drop::m_dropAnimation01);
    t.Field("m_dropAnimation02", &Item_Drop::m_dropAnimation02);
    t.Field("m_time01", &Item_Drop::m_time01);
    t.Field("m_time02", &Item_Drop::m_time02);
}

void Item_Drop::Initialize(GameObject* canvas) {
    Canvas* c = canvas ? canvas->GetComponent<Canvas>() : nullptr;
    if (!c && canvas) c = canvas->GetComponentInChildren<Canvas>(true);
    m_uiCanvas = Ref<Canvas>(c);
    rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(transform()));
}

void Item_Drop::Show(ItemType type, Vector3 start1, Vector3 start2, Vector3 end, int addValue, int index, bool isUI) {
    start = false;
    // Each flight begins as an ordinary one, so a caller wanting a prepaid drop has to set the
    // flag after this call.
    prepaid = false;
    if (GameObject* coin = m_gold.get()) coin->SetActive(type == ItemType::Gold);
    itemType = type;
    m_curTime01 = m_curTime02 = 0;
    if (isUI) {
        startPosition01 = Vector2(start1.x, start1.y);
        startPosition02 = Vector2(start2.x, start2.y);
    } else {
        startPosition01 = CommonFunc::WorldToUIWorldSpace(m_uiCanvas.get(), start1, 0);
        startPosition02 = CommonFunc::WorldToUIWorldSpace(m_uiCanvas.get(), start2, 0);
    }
    endPosition = Vector2(end.x, end.y);
    m_addValue = addValue;
    m_time01_01 = m_time01;
    // Only the second leg is stretched: with m_time02 at 1.0, index 3 gives 1.0 + 3 * 0.03 = 1.09
    // seconds.
    m_time02_01 = m_time02 + static_cast<float>(index) * IndexDelay;
    Place(startPosition01);
    gameObject()->SetActive(true);
    start = true;
}

void Item_Drop::Place(Vector2 p) {
    Transform* t = transform();
    t->SetPosition(Vector3(p.x, p.y, t->position().z));
    // The world position is set first, then the local depth is flattened to 0, which keeps the
    // coin on its parent's plane.
    Vector3 local = t->localPosition();
    local.z = 0;
    t->SetLocalPosition(local);
}

void Item_Drop::Update() {
    if (!start) return;
    const float dt = Time::deltaTime();
    if (m_curTime01 < m_time01_01) {
        m_curTime01 += dt;
        // The last step can push the time past the leg's end; the clamp stops the coin from
        // overshooting. A leg of zero length is skipped by the test above, so nothing divides by
        // zero.
        float t = Mathf::Clamp01(m_dropAnimation01.Evaluate(m_curTime01 / m_time01_01));
        Place(startPosition01 + (startPosition02 - startPosition01) * t);
        return;
    }
    if (m_curTime02 < m_time02_01) {
        m_curTime02 += dt;
        float t = Mathf::Clamp01(m_dropAnimation02.Evaluate(m_curTime02 / m_time02_01));
        Place(startPosition02 + (endPosition - startPosition02) * t);
        return;
    }
    Arrive();
}

void Item_Drop::Arrive() {
    // Cleared before the widget is handed back, so that an OnDisable caused by the return does not
    // release the same gold again.
    start = false;
    if (prepaid) ReleasePrepaid();
    else if (itemType == ItemType::Gold) UserDataManager::instance()->AddGoldDrop(m_addValue);
    m_addValue = 0;
    if (UIManager::IsInstance()) UIManager::instance()->ReturnDropItem(this);
    else gameObject()->SetActive(false);
}

void Item_Drop::ReleasePrepaid() {
    // Cleared first, so one flight releases its held gold once.
    prepaid = false;
    if (!UIManager::IsInstance()) return;
    if (UITextManager* text = UIManager::instance()->GetUITextManager()) text->ReleaseGold(m_addValue);
}

// A prepaid coin taken off the screen before it lands still lets the counter catch up.
void Item_Drop::OnDisable() {
    if (start && prepaid) ReleasePrepaid();
    start = false;
}
