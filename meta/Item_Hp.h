#pragma once
// The health bar over a hurt enemy (a pooled widget of the in-stage screen; UIManager lends
// and takes back). It is placed over its target when shown and does not follow it after.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Canvas;
class Image;
class RectTransform;

class Item_Hp : public Behaviour {
public:
    // Set in the template.
    float m_offset = 1.6f;  // world units above the target
    Ref<Image> m_slider;    // the fill

    // Run time.
    int m_targetInstanceID = 0;
    Ref<GameObject> m_target;
    Ref<Canvas> m_canvas;
    Ref<RectTransform> m_rectTransform;
    float hp = 1;
    float m_time = 0;

    // `canvas` is the screen's canvas object.
    void Initialize(GameObject* canvas);
    // Over `target`, filled to `ratio` (0..1).
    void Show(GameObject* target, float ratio);
    void SetPosition();
    // Back to the screen manager under the target's id (the bar's closing animation calls it).
    void ReturnHP();

    // A bar whose target has gone (its stage unloaded, the enemy destroyed) goes back by itself,
    // whoever forgot to return it; otherwise every retry of a stage would leave one behind.
    void LateUpdate() override;

    static void Reflect(TypeBuilder<Item_Hp>& t);
};
