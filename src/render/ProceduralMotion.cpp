#include "render/ProceduralMotion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/motion/Animator.h"

namespace render {

using engine::AnimatorPose;
using engine::Vec3;

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kPi = 3.14159265f;

// What a motion reads: how far its state is (0 to 1) and the running clock.
struct MotionInput {
    float t = 0;
    float clock = 0;
    float unit = 1;  // a canvas pixel is small, a metre is not
    bool loop = false;
    float pace = 1;
};

float Fract(float x) {
    return x - std::floor(x);
}

// Overshoots a little before settling at 1.
float BackOut(float t) {
    t = std::clamp(t, 0.f, 1.f) - 1;
    const float s = 1.70158f;
    return t * t * ((s + 1) * t + s) + 1;
}

// A looping state that shrinks is a hidden one: it stays away instead of shrinking every pass.
void Shrink(MotionPose& pose, const MotionInput& in) {
    pose.scale = Vec3(in.loop ? 0.f : std::max(0.f, 1 - in.t * in.t));
}

void PopIn(MotionPose& pose, const MotionInput& in) {
    pose.scale = Vec3(std::max(0.f, BackOut(in.t)));
}

void Squat(MotionPose& pose, const MotionInput& in) {
    float s = std::sin(kPi * in.t);
    pose.scale = Vec3(1 + 0.14f * s, 1 - 0.24f * s, 1 + 0.14f * s);
    pose.euler.x = -6 * s;  // the back tips up as it settles
}

void Peck(MotionPose& pose, const MotionInput& in) {
    float s = std::max(0.f, std::sin(kTau * 2 * in.t));
    pose.euler.x = 38 * std::sqrt(s);
    pose.translate.y = -0.04f * in.unit * s;
}

void Bend(MotionPose& pose, const MotionInput& in) {
    float s = 0.5f + 0.5f * std::sin(kTau * 1.4f * in.clock);
    pose.euler.x = 18 + 22 * s;
    pose.translate.y = -0.08f * in.unit * s;
}

void Bob(MotionPose& pose, const MotionInput& in) {
    float steps = 3.4f * in.pace;  // steps per second
    float s = std::sin(kPi * steps * in.clock);
    pose.translate.y = 0.07f * in.unit * std::abs(s);
    pose.euler.z = 6 * s;
    pose.euler.x = 4;
}

// Rises and fades out.
void Drift(MotionPose& pose, const MotionInput& in) {
    const float t = in.t;
    pose.translate.y = 1.5f * in.unit * t;
    pose.scale = Vec3(std::min(1.f, 0.6f + BackOut(std::min(1.f, t * 4)) * 0.4f));
    pose.alpha = t < 0.6f ? 1.f : std::max(0.f, 1 - (t - 0.6f) / 0.4f);
}

// Pops up, holds, then fades.
void Lift(MotionPose& pose, const MotionInput& in) {
    const float t = in.t;
    pose.translate.y = 1.f * in.unit * t;
    pose.scale = Vec3(std::max(0.f, BackOut(std::min(1.f, t * 6))));
    pose.alpha = t < 0.7f ? 1.f : std::max(0.f, 1 - (t - 0.7f) / 0.3f);
}

void Pop(MotionPose& pose, const MotionInput& in) {
    float k = in.loop ? 1 + 0.06f * std::sin(kTau * in.clock) : BackOut(in.t);
    pose.scale = Vec3(std::max(0.f, k));
}

void Pulse(MotionPose& pose, const MotionInput& in) {
    pose.scale = Vec3(1 + 0.07f * std::sin(kTau * 1.6f * in.clock));
}

void Breathe(MotionPose& pose, const MotionInput& in) {
    float s = std::sin(kTau * 0.7f * in.clock);
    pose.scale = Vec3(1 - 0.012f * s, 1 + 0.03f * s, 1 - 0.012f * s);
}

struct Motion {
    AnimatorPose pose;
    void (*apply)(MotionPose&, const MotionInput&);
};

// In order of precedence: when the state and a true bool ask for different motions, the one
// higher up shows (vanishing beats everything, a bend beats a walk).
constexpr Motion kMotions[] = {
    {AnimatorPose::Shrink, Shrink}, {AnimatorPose::PopIn, PopIn},    {AnimatorPose::Squat, Squat},
    {AnimatorPose::Peck, Peck},     {AnimatorPose::Bend, Bend},      {AnimatorPose::Bob, Bob},
    {AnimatorPose::Drift, Drift},   {AnimatorPose::Lift, Lift},      {AnimatorPose::Pop, Pop},
    {AnimatorPose::Pulse, Pulse},   {AnimatorPose::Breathe, Breathe}};

// The motion's place in the list; past its end for none (and pace, which moves nothing).
size_t Rank(AnimatorPose pose) {
    size_t i = 0;
    while (i < std::size(kMotions) && kMotions[i].pose != pose) ++i;
    return i;
}

// The motion that shows: the best of the state's and the true bools', else the rest pose.
size_t Showing(const engine::Animator& animator, AnimatorPose statePose) {
    size_t best = Rank(statePose);
    for (const engine::AnimatorParameter& p : animator.parameters())
        if (p.kind == engine::AnimatorParameterKind::Bool && p.boolValue)
            best = std::min(best, Rank(p.pose));
    return best < std::size(kMotions) ? best : Rank(animator.restPose());
}

// The bob's pace: the pace float, kept to a sane range; 1 without one.
float PaceOf(const engine::Animator& animator) {
    for (const engine::AnimatorParameter& p : animator.parameters())
        if (p.kind == engine::AnimatorParameterKind::Float && p.pose == AnimatorPose::Pace)
            return std::isfinite(p.floatValue) ? std::clamp(p.floatValue, 0.2f, 4.f) : 1.f;
    return 1;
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
    const size_t motion = Showing(animator, info.pose);
    if (motion >= std::size(kMotions)) return pose;
    MotionInput in;
    // Non-looping states run once through their normalised time; looping ones follow the clock.
    in.t = info.loop ? Fract(info.normalizedTime) : std::clamp(info.normalizedTime, 0.f, 1.f);
    in.clock = time + phase * 10.f;
    in.unit = ui ? 40.f : 1.f;
    in.loop = info.loop;
    in.pace = PaceOf(animator);
    kMotions[motion].apply(pose, in);
    return pose;
}

}  // namespace render
