/*
 * Start subscribes to the UI slider, and each value change then sets the speed of every assigned
 * layer.
 */
#include "world/slider.h"

#include "engine/scene/Log.h"
#include "engine/ui/Slider.h"
#include "world/BackgroundScroll.h"

void slider::Reflect(TypeBuilder<slider>& t) {
    t.Field("mySlider", &slider::mySlider);
    t.Field("myBackgroundScroll1", &slider::myBackgroundScroll1);
    t.Field("myBackgroundScroll2", &slider::myBackgroundScroll2);
    t.Field("myBackgroundScroll3", &slider::myBackgroundScroll3);
    t.Field("myBackgroundScroll4", &slider::myBackgroundScroll4);
    t.Field("myBackgroundScroll5", &slider::myBackgroundScroll5);
}

void slider::Start() {
    Slider* s = mySlider.get();
    if (!s) return;
    // The listener holds a Ref instead of a raw this, so a call arriving after this component is
    // gone does nothing.
    Ref<slider> self(this);
    s->onValueChanged.AddListener([self](float value) {
        if (slider* me = self.get()) me->OnValueChanged(value);
    });
}

void slider::OnValueChanged(float value) {
    Log::Info("slider " + std::to_string(value));
    const Ref<BackgroundScroll>* layers[] = {&myBackgroundScroll1, &myBackgroundScroll2, &myBackgroundScroll3,
                                             &myBackgroundScroll4, &myBackgroundScroll5};
    // Speed is negative for positive values and grows with the layer's index: a value of 2 gives
    // layer 1 a speed of -0.002 and layer 5 -0.01. Unassigned layers are skipped.
    for (int i = 0; i < 5; ++i)
        if (BackgroundScroll* layer = layers[i]->get()) layer->speed = -value * 0.001f * static_cast<float>(i + 1);
}
