/*
 * Draws all numbers from one shared engine, so reseeding with the same value replays the same
 * sequence, provided the calls come in the same order.
 */
#include "engine/scene/Random.h"

#include <random>

namespace {
std::mt19937& Engine() {
    static std::mt19937 e(Random::kDefaultSeed);
    return e;
}
// 24 random bits as a float in [0, 1).
float Unit() { return static_cast<float>(Engine()() >> 8) * (1.0f / 16777216.0f); }
} // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range draws nothing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because INT_MIN to INT_MAX spans 4294967295, too much for int.
    uint32_t span = static_cast<uint32_t>(static_cast<long long>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint32_t> d(0, span - 1);
    return static_cast<int>(static_cast<long long>(minInclusive) + d(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 equally likely steps from min to max, both ends included.
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, 16777216u)(Engine());
    float t = static_cast<float>(k) / 16777216.0f;
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Points in the square's corners are rejected, which keeps the density even; about 79% of
        // tries pass.
        Vector2 p(Unit() * 2 - 1, Unit() * 2 - 1);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
