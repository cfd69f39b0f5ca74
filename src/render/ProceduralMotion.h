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
// animations are named states and parameters rather than clips. Matched by the words of the
// current state's name on layer 0 (a word that begins with the key, in any case; "expPlay" is
// "exp" and "play"), then by parameters:
//   "disappear"/"hide": shrink away; "appear"/"show": pop in;
//   "birth"/"lay": the laying squat; "eat"/"peck": pecking;
//   "pick" or bool Pick: the worker's bend to pick up; "walk"/"run" or bool Walk: the walk bob
//   (faster with the float Speed); "exp"/"fly"/"float": rise and fade; "tip": hold, then fade;
//   "merge": a pop; bool Show or CanUp: a gentle pulse; "idle" or a Walk parameter: breathing
//   (models only).
// time is the game time in seconds; phase (0 to 1) keeps a flock out of step; ui says the object
// is an interface element, whose units are canvas pixels rather than metres.
MotionPose PoseFor(const engine::Animator& animator, float time, float phase, bool ui);

}  // namespace render
