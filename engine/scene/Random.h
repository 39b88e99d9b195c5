#pragma once
// The game's random source. Seedable so that a run can be repeated (--seed).
// Range(int, int) excludes its upper bound; Range(float, float) includes both.
#include "engine/scene/Math.h"

#include <cstdint>

class Random {
public:
    // The seed of a run that gives none.
    static constexpr uint32_t kDefaultSeed = 12345;
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    static float value();
    // Uniform point inside the unit circle.
    static Vector2 insideUnitCircle();
};
