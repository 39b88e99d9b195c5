#include "world/CommonFunc.h"

#include "engine/scene/Random.h"

float CommonFunc::CalculateAngle(Vector3 from, Vector3 to) {
    Quaternion turn = Quat::FromToRotation(Vec::up, to - from);
    float z = Quat::ToEuler(turn).z;
    return z >= 360.0f || z <= 0.0f ? 0.0f : z;
}

std::vector<int> CommonFunc::ShuffleIndex(int count) {
    std::vector<int> source;
    for (int i = 0; i < count; ++i) source.push_back(i);
    std::vector<int> result;
    result.reserve(source.size());
    while (!source.empty()) {
        int r = Random::Range(0, static_cast<int>(source.size()));
        result.push_back(source[static_cast<size_t>(r)]);
        source.erase(source.begin() + r);
    }
    return result;
}
