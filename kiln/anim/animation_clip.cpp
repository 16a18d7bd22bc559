#include "kiln/anim/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "kiln/core/time.h"

namespace kiln {

namespace {
constexpr double kMaxPassesPerSpan = 1000.0;
}  // namespace

glm::vec4 AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    // The first key after `time`; the one before it is the last key at or before `time`, which
    // is also the later of two keys sharing a moment.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    if (next == keys.begin()) return keys.front().value;
    const Keyframe& before = *(next - 1);
    if (next == keys.end() || property == AnimatedProperty::Active) return before.value;
    const float t = (time - before.time) / (next->time - before.time);
    return glm::mix(before.value, next->value, t);
}

float AnimationClip::localTime(double playTime) const {
    if (playTime <= 0.0) return 0.0f;
    if (!loop) return static_cast<float>(std::min(playTime, static_cast<double>(length)));
    return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
}

std::vector<const AnimationEvent*> AnimationClip::eventsBetween(double from, double to,
                                                                bool includeFrom) const {
    std::vector<const AnimationEvent*> due;
    if (events.empty() || to < from) return due;
    const double lower = includeFrom ? from - kTimeEpsilon : from + kTimeEpsilon;
    const double upper = to + kTimeEpsilon;
    const double span = length;
    double firstPass = 0.0;
    double lastPass = 0.0;
    if (loop) {
        firstPass = std::max(0.0, std::floor(lower / span));
        lastPass = std::floor(upper / span);
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerSpan);
    }
    // Events are sorted within a pass and passes follow each other, so this is time order.
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        for (const AnimationEvent& event : events) {
            const double at = pass * span + event.time;
            if (at > lower && at <= upper) due.push_back(&event);
        }
    }
    return due;
}

}  // namespace kiln
