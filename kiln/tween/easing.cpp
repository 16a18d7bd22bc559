/*
 * Maps a tween's progress to an eased fraction and gives each curve a printable name. ease()
 * settles progress outside the open range 0 to 1 first, so the formulas only see values strictly
 * between. Most families are written once as an in-curve: the out-curve is that curve turned half
 * round, 1 - in(1 - t), and inOut() joins both at half size. Bounce starts from its out-curve
 * instead, and the sine, back and elastic curves have formulas of their own.
 */
#include "kiln/tween/easing.h"

#include <cmath>
#include <numbers>

namespace kiln {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;

float outBounce(float t) {
    // Four parabolic hops, each a quarter as high as the one before.
    constexpr float kStrength = 7.5625f;
    // The strength is 2.75 squared, so the first hop reaches exactly 1 at t = 1 / 2.75. The later
    // hops dip to 1 - 1/4, 1 - 1/16 and 1 - 1/64, and each meets its neighbour at 1.
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) return kStrength * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStrength * t * t + 0.984375f;
}

// The in-out curve built from an in-curve: the first half speeds up, the second mirrors it.
float inOut(float t, float (*in)(float)) {
    // With inQuad, t = 0.25 gives 0.5² / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The
    // halves meet at 0.5 because each in-curve passed here yields 1 at 1.
    return t < 0.5f ? in(2.0f * t) / 2.0f : 1.0f - in(2.0f - 2.0f * t) / 2.0f;
}

float inQuad(float t) {
    return t * t;
}
float inCubic(float t) {
    return t * t * t;
}
float inQuart(float t) {
    return t * t * t * t;
}
float inExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0; the test makes the start exactly 0.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
}
float inBounce(float t) {
    return 1.0f - outBounce(1.0f - t);
}

}  // namespace

float ease(Ease curve, float t) {
    // NaN fails both tests and would poison the tween's value, so it counts as the start.
    if (!(t > 0.0f)) return 0.0f;
    // Returning the end directly makes a finished tween land exactly on its target. The elastic
    // formula, for one, would give about 1.0005 at t = 1.
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return inQuad(t);
        case Ease::OutQuad:
            // For example, t = 0.25 gives 1 - 0.75² = 0.4375, well ahead of the linear 0.25.
            return 1.0f - inQuad(1.0f - t);
        case Ease::InOutQuad:
            return inOut(t, inQuad);
        case Ease::InCubic:
            return inCubic(t);
        case Ease::OutCubic:
            return 1.0f - inCubic(1.0f - t);
        case Ease::InOutCubic:
            return inOut(t, inCubic);
        case Ease::InQuart:
            return inQuart(t);
        case Ease::OutQuart:
            return 1.0f - inQuart(1.0f - t);
        case Ease::InOutQuart:
            return inOut(t, inQuart);
        case Ease::InSine:
            // A quarter of a cosine wave, so t = 0.5 gives about 0.29; InOutSine uses half a wave
            // and gives 0.5 there.
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * kPi)) / 2.0f;
        case Ease::InExpo:
            return inExpo(t);
        case Ease::OutExpo:
            return 1.0f - inExpo(1.0f - t);
        case Ease::InOutExpo:
            return inOut(t, inExpo);
        case Ease::InBack:
            // Falls to about -0.1 near t = 0.42 before rising, so the result is not confined to
            // 0..1.
            return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, which turns the in-curve round: the peak, about 1.1, comes near
            // t = 0.58.
            const float u = t - 1.0f;
            return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::OutElastic:
            // Decays by 2^-10t while swinging three times per unit of progress.
            return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) +
                   1.0f;
        case Ease::InBounce:
            return inBounce(t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return inOut(t, inBounce);
    }
    return t;  // a value cast from outside the enumeration eases linearly
}

std::string_view easeName(Ease curve) {
    // Having no default label lets compilers that check enum switches report an enumerator missing
    // here. The views refer to string literals, so they stay valid for the whole run.
    switch (curve) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace kiln
