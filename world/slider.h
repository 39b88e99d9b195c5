#pragma once
// Drives the speeds of five scrolling background layers from a UI slider: the farther a
// layer, the slower it moves.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Slider;
class BackgroundScroll;

class slider : public Behaviour {
public:
    void Start() override;
    void OnValueChanged(float value);

    Ref<Slider> mySlider;
    Ref<BackgroundScroll> myBackgroundScroll1, myBackgroundScroll2, myBackgroundScroll3, myBackgroundScroll4,
        myBackgroundScroll5;

    static void Reflect(TypeBuilder<slider>& t);
};
