#pragma once
// A coin flying to the gold counter (a pooled widget of the in-stage screen). It flies in
// two legs, start -> turning point -> end, each eased by its curve, and the gold it carries
// is credited only when it arrives (UserDataManager::AddGoldDrop). Drops released together
// take 0.03 s longer per index on the second leg, so they arrive one after another.
//
// A prepaid drop carries gold that is already in the save (held by UITextManager, see
// there): it only lets the counter catch up when it lands, or when its flight is cut short,
// so a game killed while coins fly loses nothing.
#include "core/GameEnums.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Canvas;
class RectTransform;

class Item_Drop : public Behaviour {
public:
    static constexpr float IndexDelay = 0.03f;

    // Set in the template.
    Ref<GameObject> m_gold; // the coin picture
    AnimationCurve m_dropAnimation01 = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve m_dropAnimation02 = AnimationCurve::EaseInOut(0, 0, 1, 1);
    float m_time01 = 1.0f;
    float m_time02 = 1.0f;

    // Run time.
    Ref<RectTransform> rectTransform;
    float m_time01_01 = 0, m_time02_01 = 0;
    float m_curTime01 = 0, m_curTime02 = 0;
    int m_addValue = 0;
    Ref<Canvas> m_uiCanvas;
    Vector2 startPosition01{0, 0}, startPosition02{0, 0}, endPosition{0, 0};
    ItemType itemType = ItemType::None;
    bool start = false;
    bool prepaid = false;

    // `canvas` is the screen's canvas object.
    void Initialize(GameObject* canvas);
    // Starts a flight. Start and turning point are stage positions unless `isUI` (then they
    // are already on the canvas plane); the end is on the canvas plane.
    void Show(ItemType type, Vector3 start1, Vector3 start2, Vector3 end, int addValue, int index, bool isUI);

    void Update() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Item_Drop>& t);

private:
    void Place(Vector2 p);
    void Arrive();
    void ReleasePrepaid();
};
