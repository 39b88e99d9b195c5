#pragma once
// Easing functions for tweens and transitions: a progress in [0, 1] mapped to an eased
// progress that starts at 0 and ends at 1 (Back and Elastic overshoot in between).
// Names as in the usual tween libraries; files name them as strings ("OutBack").
enum class EaseType {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

class Ease {
public:
    // `t` is clamped to [0, 1]; Evaluate(e, 0) == 0 and Evaluate(e, 1) == 1 for every type.
    static float Evaluate(EaseType type, float t);
    // Registers the names with the type registry (AnimModule does this once).
    static void RegisterEnum();
};
