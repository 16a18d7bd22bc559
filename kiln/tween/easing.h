// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps onto the distance
// covered between its start and end values. Pure functions, usable without an engine.
#pragma once

#include <string_view>

namespace kiln {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,      // pulls back below 0 before it starts
    OutBack,     // overshoots past 1 before it settles
    OutElastic,  // overshoots and rings down onto 1
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress for `t` in [0, 1]; t outside is clamped, so ease(e, 0) == 0 and
// ease(e, 1) == 1 exactly for every curve. Back and elastic curves leave [0, 1] in between.
float ease(Ease curve, float t);

// The curve's name as written here ("OutBounce"), for log lines and test labels.
std::string_view easeName(Ease curve);

}  // namespace kiln
