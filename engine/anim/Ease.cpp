#include "engine/anim/Ease.h"

#include "engine/resources/TypeRegistry.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

float InOut(float t, float (*in)(float)) { return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f; }

float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
float InExpo(float t) { return t <= 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }
float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float InElastic(float t) { return 1 - OutElastic(1 - t); }
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float Out(float t, float (*in)(float)) { return 1 - in(1 - t); }

float InOutBack(float t) {
    const float c = kBackInOut;
    if (t < 0.5f) return (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2;
    return (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
}
} // namespace

float Ease::Evaluate(EaseType type, float t) {
    if (!(t > 0)) return 0.0f;
    if (t >= 1) return 1.0f;
    switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InSine: return InSine(t);
    case EaseType::OutSine: return std::sin(t * kPi / 2);
    case EaseType::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case EaseType::InQuad: return InQuad(t);
    case EaseType::OutQuad: return Out(t, InQuad);
    case EaseType::InOutQuad: return InOut(t, InQuad);
    case EaseType::InCubic: return InCubic(t);
    case EaseType::OutCubic: return Out(t, InCubic);
    case EaseType::InOutCubic: return InOut(t, InCubic);
    case EaseType::InQuart: return InQuart(t);
    case EaseType::OutQuart: return Out(t, InQuart);
    case EaseType::InOutQuart: return InOut(t, InQuart);
    case EaseType::InExpo: return InExpo(t);
    case EaseType::OutExpo: return Out(t, InExpo);
    case EaseType::InOutExpo: return InOut(t, InExpo);
    case EaseType::InBack: return InBack(t);
    case EaseType::OutBack: return Out(t, InBack);
    case EaseType::InOutBack: return InOutBack(t);
    case EaseType::InElastic: return InElastic(t);
    case EaseType::OutElastic: return OutElastic(t);
    case EaseType::InOutElastic: return InOut(t, InElastic);
    case EaseType::InBounce: return InBounce(t);
    case EaseType::OutBounce: return OutBounce(t);
    case EaseType::InOutBounce: return InOut(t, InBounce);
    }
    return t;
}

void Ease::RegisterEnum() {
    TypeRegistry::Get().AddEnum<EaseType>(
        "EaseType", {{"Linear", 0},     {"InSine", 1},     {"OutSine", 2},      {"InOutSine", 3},  {"InQuad", 4},
                     {"OutQuad", 5},    {"InOutQuad", 6},  {"InCubic", 7},      {"OutCubic", 8},   {"InOutCubic", 9},
                     {"InQuart", 10},   {"OutQuart", 11},  {"InOutQuart", 12},  {"InExpo", 13},    {"OutExpo", 14},
                     {"InOutExpo", 15}, {"InBack", 16},    {"OutBack", 17},     {"InOutBack", 18}, {"InElastic", 19},
                     {"OutElastic", 20}, {"InOutElastic", 21}, {"InBounce", 22}, {"OutBounce", 23}, {"InOutBounce", 24}});
}
