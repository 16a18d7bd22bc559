// AnimationClip: keyframed curves over the properties of an animator's object and its
// descendants, plus animation events, over a length in seconds, played once or looping.
// Clips are immutable once read (see AnimatorController) and shared by every animator that
// plays them.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "kiln/core/method_argument.h"

namespace kiln {

// What a curve drives. Node properties are local to the object's parent; rotation is Euler
// degrees, interpolated per angle (so 0 to 360 is a full turn).
enum class AnimatedProperty { Position, Rotation, Scale, Active, Color, Alpha };

struct Keyframe {
    float time = 0.0f;  // seconds into the clip
    // Position, rotation, scale in xyz; colour in rgba; alpha and the active flag (0 or 1) in x.
    glm::vec4 value{0.0f};
};

struct AnimationCurve {
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<Keyframe> keys;  // at least one, in time order; equal times make a jump

    // The value `time` seconds into the clip: linear between keys, held before the first key
    // and after the last. The active flag steps: it takes the last key at or before `time`.
    glm::vec4 evaluate(float time) const;
};

// The curves of one object, named by its path below the animator's object ("" for itself).
struct AnimationTrack {
    std::string path;
    std::vector<AnimationCurve> curves;
};

// Calls the method of that name on the components of the animator's object.
struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    MethodArgument argument;  // std::monostate: the method takes none
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds, above 0
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order; listing order among equal times

    // Clip time at `playTime` seconds since the clip started: wrapped into [0, length) for a
    // loop, held at `length` otherwise.
    float localTime(double playTime) const;

    // The events whose moments lie in (from, to] of play time, or [from, to] when
    // `includeFrom`, in time order: every pass of a loop counts, so an event comes once per
    // pass it falls in. A span over a great many passes keeps only the latest thousand, which
    // no real frame reaches.
    std::vector<const AnimationEvent*> eventsBetween(double from, double to,
                                                     bool includeFrom) const;
};

}  // namespace kiln
