#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

// y up, left-handed, +z forward. Rotation maths is the usual one: a positive turn about y
// takes +z towards +x, about x takes +y towards +z, about z takes +x towards +y.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

Color Lerp(const Color& a, const Color& b, float t);
// "#RRGGBB", "#RRGGBBAA", with or without '#'. False (and `out` unchanged) otherwise.
bool TryParseHexColor(std::string_view text, Color& out);

// Euler angles in degrees, applied z, then x, then y.
Quat EulerToQuat(const Vec3& degrees);
// Read back in 0 to 360.
Vec3 QuatToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// The turn that makes +z point along forward with up as near to upwards as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
float Repeat(float t, float length);
float DeltaAngle(float from, float to);

}  // namespace engine
