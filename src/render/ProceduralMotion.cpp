#include "render/ProceduralMotion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/motion/Animator.h"

namespace render {

using engine::Vec3;

namespace {

constexpr float kTau = 6.28318530718f;

// The words of a state name, in lower case: "expPlay" is exp and play, "chicken_birth" is
// chicken and birth.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::string current;
    char previous = 0;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        bool boundary = !std::isalpha(c) ||
                        (std::isupper(c) && std::islower(static_cast<unsigned char>(previous)));
        if (boundary && !current.empty()) {
            words.push_back(current);
            current.clear();
        }
        if (std::isalpha(c)) current.push_back(static_cast<char>(std::tolower(c)));
        previous = ch;
    }
    if (!current.empty()) words.push_back(current);
    return words;
}

// Whether a word of the name begins with the key ("laying" has "lay", "player" has not "lay").
bool Has(const std::vector<std::string>& words, const char* key) {
    for (const auto& w : words)
        if (w.rfind(key, 0) == 0) return true;
    return false;
}

float Fract(float x) {
    return x - std::floor(x);
}

// Overshoots a little before settling at 1.
float BackOut(float t) {
    t = std::clamp(t, 0.f, 1.f) - 1;
    const float s = 1.70158f;
    return t * t * ((s + 1) * t + s) + 1;
}

bool BoolParameter(const engine::Animator& a, const char* name) {
    const auto* p = a.FindParameter(name);
    return p && p->kind == engine::AnimatorParameterKind::Bool && p->boolValue;
}

}  // namespace

engine::Mat4 PoseMatrix(const MotionPose& pose) {
    engine::Mat4 m = glm::translate(engine::Mat4(1), pose.translate);
    m *= glm::mat4_cast(engine::EulerToQuat(pose.euler));
    return glm::scale(m, pose.scale);
}

MotionPose PoseFor(const engine::Animator& animator, float time, float phase, bool ui) {
    MotionPose pose;
    auto info = animator.GetCurrentStateInfo(0);
    const std::vector<std::string> name = Words(info.name);
    // Non-looping states run once through their normalised time; looping ones follow the clock.
    const float t =
        info.loop ? Fract(info.normalizedTime) : std::clamp(info.normalizedTime, 0.f, 1.f);
    const float clock = time + phase * 10.f;
    float speed = 1;
    if (const auto* p = animator.FindParameter("Speed");
        p && p->kind == engine::AnimatorParameterKind::Float && std::isfinite(p->floatValue))
        speed = std::clamp(p->floatValue, 0.2f, 4.f);
    const float unit = ui ? 40.f : 1.f;  // a canvas pixel is small, a metre is not

    if (Has(name, "disappear") || Has(name, "hide")) {
        float k = 1 - t * t;
        pose.scale = Vec3(std::max(0.f, k));
        return pose;
    }
    if (Has(name, "appear") || (Has(name, "show") && !info.loop)) {
        pose.scale = Vec3(std::max(0.f, BackOut(t)));
        return pose;
    }
    if (Has(name, "birth") || Has(name, "lay")) {
        float s = std::sin(3.14159265f * t);
        pose.scale = Vec3(1 + 0.14f * s, 1 - 0.24f * s, 1 + 0.14f * s);
        pose.euler.x = -6 * s;  // the tail lifts as she settles
        return pose;
    }
    if (Has(name, "eat") || Has(name, "peck")) {
        float s = std::max(0.f, std::sin(kTau * 2 * t));
        pose.euler.x = 38 * std::sqrt(s);
        pose.translate.y = -0.04f * unit * s;
        return pose;
    }
    if (Has(name, "pick") || BoolParameter(animator, "Pick")) {
        float s = 0.5f + 0.5f * std::sin(kTau * 1.4f * clock);
        pose.euler.x = 18 + 22 * s;
        pose.translate.y = -0.08f * unit * s;
        return pose;
    }
    if (Has(name, "walk") || Has(name, "run") || BoolParameter(animator, "Walk")) {
        float steps = 3.4f * speed;  // steps per second
        float s = std::sin(3.14159265f * steps * clock);
        pose.translate.y = 0.07f * unit * std::abs(s);
        pose.euler.z = 6 * s;
        pose.euler.x = 4;
        return pose;
    }
    if (Has(name, "exp") || Has(name, "fly") || Has(name, "float")) {
        pose.translate.y = 1.5f * unit * t;
        pose.scale = Vec3(std::min(1.f, 0.6f + BackOut(std::min(1.f, t * 4)) * 0.4f));
        pose.alpha = t < 0.6f ? 1.f : std::max(0.f, 1 - (t - 0.6f) / 0.4f);
        return pose;
    }
    if (Has(name, "tip")) {
        pose.translate.y = 1.f * unit * t;
        pose.scale = Vec3(std::max(0.f, BackOut(std::min(1.f, t * 6))));
        pose.alpha = t < 0.7f ? 1.f : std::max(0.f, 1 - (t - 0.7f) / 0.3f);
        return pose;
    }
    if (Has(name, "merge")) {
        float k = info.loop ? 1 + 0.06f * std::sin(kTau * clock) : BackOut(t);
        pose.scale = Vec3(std::max(0.f, k));
        return pose;
    }
    if (BoolParameter(animator, "Show") || BoolParameter(animator, "CanUp")) {
        pose.scale = Vec3(1 + 0.07f * std::sin(kTau * 1.6f * clock));
        return pose;
    }
    if (!ui && (Has(name, "idle") || animator.HasParameter("Walk"))) {
        float s = std::sin(kTau * 0.7f * clock);
        pose.scale = Vec3(1 - 0.012f * s, 1 + 0.03f * s, 1 - 0.012f * s);
        return pose;
    }
    return pose;
}

}  // namespace render
