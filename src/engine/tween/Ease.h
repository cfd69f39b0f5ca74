#pragma once

namespace engine {

// How a tween's progress maps to its value. OutQuad is the default of every tween.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

// The eased value of t in [0, 1] (t is clamped); 0 and 1 map exactly to 0 and 1. The Back eases
// overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
