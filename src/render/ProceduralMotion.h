#pragma once

#include "engine/Math.h"

namespace engine {
class Animator;
}

namespace render {

// An extra placement of an animated object, in its own local space, at draw time only.
struct MotionPose {
    engine::Vec3 translate{0, 0, 0};
    engine::Vec3 euler{0, 0, 0};  // degrees, as Transform's Euler angles
    engine::Vec3 scale{1, 1, 1};
    float alpha = 1;  // multiplies the opacity of interface elements below
};

engine::Mat4 PoseMatrix(const MotionPose& pose);

// Poses the models and interface elements by what their animator plays, since the game's
// animations are named states and parameters rather than clips. The template names the motion
// (engine::AnimatorPose): the current state's pose on layer 0 and the pose of each bool parameter
// that is true compete, and the first of shrink, popIn, squat, peck, bend, bob, drift, lift, pop,
// pulse, breathe wins; with none of them the animator's rest pose shows. The float parameter
// whose pose is pace quickens the bob. Shrink on a looping state holds the object hidden.
// time is the game time in seconds; phase (0 to 1) keeps a flock out of step; ui says the object
// is an interface element, whose units are canvas pixels rather than metres.
MotionPose PoseFor(const engine::Animator& animator, float time, float phase, bool ui);

}  // namespace render
