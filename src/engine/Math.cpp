/*
 * Colour, angle and rotation helpers over glm. EulerToQuat and QuatToEuler must keep the same turn
 * order, as the second takes apart the matrix the first implies. Repeat does the wrapping for
 * DeltaAngle and QuatToEuler.
 */
#include "engine/Math.h"

#include <cmath>

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

bool TryParseHexColor(std::string_view text, Color& out) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int value = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = text[i * 2 + k];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        // "FF8000" gives 255, 128 and 0, so about 1, 0.502 and 0, with alpha left at 1.
        parts[i] = static_cast<float>(value) / 255.f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    // The axis may have any length but zero, since normalize divides by it.
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat EulerToQuat(const Vec3& degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
           AngleAxis(degrees.z, {0, 0, 1});
}

float Repeat(float t, float length) {
    // Floor rounds down, so negatives wrap upwards: -30 with length 360 gives -30 + 360 = 330. A
    // tiny negative t can round to length itself, which the next line turns into 0.
    float r = t - std::floor(t / length) * length;
    return r >= length ? 0.f : r;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 is -340, wrapped to 20; from 10 to 350 is 340, returned as -20.
    float d = Repeat(to - from, 360.f);
    return d > 180.f ? d - 360.f : d;
}

Vec3 QuatToEuler(const Quat& qIn) {
    // Undo R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in maths terms) holds -sin(x).
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = sx > 1.f ? 1.f : (sx < -1.f ? -1.f : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float rad) {
        float d = Repeat(glm::degrees(rad), 360.f);
        return std::abs(d - 360.f) < 1e-4f ? 0.f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return Quat(1, 0, 0, 0);
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // When up is parallel to forward the cross product vanishes, so another axis stands in:
    // forward and up both +y use +z and give r = (-1, 0, 0).
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
