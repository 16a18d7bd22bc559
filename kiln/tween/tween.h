// Tweens: a value of a scene node (position, rotation, scale), the alpha of an AlphaTarget or a
// plain float, carried from where it is to a target value over some seconds with an easing.
//
//   kiln::tween::move(gate.node(), {0, 4, 0}, 0.6f).setDelay(0.2f).setEase(kiln::Ease::OutBounce);
//
// Every tween belongs to an object (the node's scene object, the faded component, the owner
// named for a value tween) and stops silently, without its completion callback, once that
// object is destroyed. Tweens advance at step 5 of the frame with its scaled duration, starting
// with the frame after the one that created them; each reads its start value when its delay is
// over, and sets exactly its end value on the frame its time is reached, then calls its
// completion callback once. Tweens run on the engine their object lives in; an object of no
// engine gets none.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "kiln/tween/alpha_target.h"
#include "kiln/tween/easing.h"

namespace kiln {

class Object;
class SceneNode;
class Tweens;

// Unique among the tweens of one engine; 0 names no tween.
using TweenId = std::uint64_t;

// A handle to one tween, for setting it up right after it is made. Copies are cheap. Once the
// tween has finished or been cancelled (or its engine is gone), the setters do nothing.
class Tween {
public:
    // A handle to no tween (what a tween function returns when it could not start one).
    Tween() = default;

    TweenId id() const { return id_; }
    // Whether the tween is still waiting or running.
    bool running() const;

    // Seconds to wait before the tween reads its start value and begins. A tween that has
    // already begun keeps its timing.
    Tween& setDelay(float seconds);
    Tween& setEase(Ease curve);
    // Called once, after the end value is set. It may start new tweens, also on the same target.
    Tween& setOnComplete(std::function<void()> onComplete);
    // Stops the tween where it is, without its completion callback; false when it was not
    // running (finished, cancelled, or never started).
    bool cancel();

private:
    friend class Tweens;
    Tween(std::weak_ptr<Tweens* const> system, TweenId id) : system_(std::move(system)), id_(id) {}

    std::weak_ptr<Tweens* const> system_;
    TweenId id_ = 0;
};

namespace tween {

// The node's world position, from where it is to `to`.
Tween move(SceneNode& node, glm::vec3 to, float seconds);
// The node's local position.
Tween moveLocal(SceneNode& node, glm::vec3 to, float seconds);
// The node's local rotation, along the shorter arc (slerp).
Tween rotateLocal(SceneNode& node, glm::quat to, float seconds);
// The node's local Euler angles in degrees, each interpolated as a number from the angles read
// back in [0, 360): 0 to 360 about y is one full turn, 350 to 10 turns back through 180.
Tween rotateLocal(SceneNode& node, glm::vec3 eulerDegrees, float seconds);
// The node's local scale.
Tween scale(SceneNode& node, glm::vec3 to, float seconds);
// The alpha of a target that is itself an engine object (a component implementing
// AlphaTarget). A target that is not logs an error and starts nothing.
Tween alpha(AlphaTarget& target, float to, float seconds);
// The alpha of a target that lives as long as `owner` does.
Tween alpha(AlphaTarget& target, const Object& owner, float to, float seconds);
// Calls `setter` every frame with a value going from `from` to `to`, for as long as `owner`
// lives.
Tween value(const Object& owner, float from, float to, float seconds,
            std::function<void(float)> setter);

// Cancels every tween of `target`: those of a scene object's node, of its components, and those
// whose owner it is. No completion callback runs.
void cancel(const Object& target);
// Whether `target` (as for cancel) has a tween waiting or running.
bool isTweening(const Object& target);

}  // namespace tween
}  // namespace kiln
