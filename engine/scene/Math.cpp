/*
 * Converts between Euler angles and quaternions and blends or aligns rotations. Euler and ToEuler
 * must agree on the order Ry * Rx * Rz, or angles would not survive the round trip.
 */
#include "engine/scene/Math.h"

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 stays -90 and becomes 270 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 after the addition; this brings it back
    // to 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
} // namespace

Quaternion Quat::Euler(Vector3 d) {
    Quaternion qx = glm::angleAxis(d.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(d.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(d.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 Quat::ToEuler(const Quaternion& qIn) {
    // Decompose R = Ry * Rx * Rz.
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin gives NaN.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // 0.9999 is an x angle of about 89.2 degrees; beyond it both atan2 arguments shrink towards
    // zero and y and z blur together.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion Quat::FromToRotation(Vector3 from, Vector3 to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-7f || lt < 1e-7f) return Identity();
    Vector3 f = from / lf, t = to / lt;
    float d = glm::dot(f, t);
    if (d >= 1.0f - 1e-7f) return Identity();
    if (d <= -1.0f + 1e-7f) {
        // Opposite vectors: any perpendicular axis will do; prefer z so 2D turns stay in plane.
        Vector3 axis = glm::cross(f, Vector3(0, 0, 1));
        if (glm::length(axis) < 1e-6f) axis = glm::cross(f, Vector3(1, 0, 0));
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    return glm::rotation(f, t);
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; flipping on a negative dot product blends along the shorter
    // arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}
