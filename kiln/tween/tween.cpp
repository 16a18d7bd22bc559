/*
 * Builds the tween functions on one helper, between, which pairs a way to read a property with a
 * way to write it and a way to mix two values. Each function picks the owner whose life bounds the
 * tween; the owner's engine leads to the Tweens object that runs it. The closures handed over hold
 * plain pointers to their targets, so a target has to live as long as its owner. When no tween can
 * be started, an error is logged and an empty Tween comes back, on which chained setters do
 * nothing.
 */
#include "kiln/tween/tween.h"

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/tween/tweens.h"

namespace kiln::tween {

namespace {

// The engine whose frames advance the tweens of `owner`: the one its object lives in.
Engine* engineOf(const Object& owner) {
    if (const auto* object = dynamic_cast<const SceneObject*>(&owner)) return &object->engine();
    if (const auto* component = dynamic_cast<const Component*>(&owner)) return &component->engine();
    return nullptr;
}

// `what` is there for the error text. Starting goes through Tweens::of, while cancel and
// isTweening use find and take null to mean there are no tweens.
Tweens* tweensOf(const Object& owner, const char* what) {
    if (Engine* engine = engineOf(owner)) return &Tweens::of(*engine);
    log::error(std::string("The owner of a ") + what +
               " tween belongs to no engine: the tween was not started");
    return nullptr;
}

// A tween between two values of one property: `get` reads the start value when the tween
// begins, `set` writes each step, `mix` interpolates (and may extrapolate, for overshooting
// eases). The last step writes `to` itself, so the end is exact.
template <class Value, class Get, class Set, class Mix>
Tween between(const char* what, const Object& owner, Value to, float seconds, Get get, Set set,
              Mix mix) {
    Tweens* tweens = tweensOf(owner, what);
    if (!tweens) return {};
    // Two stages: the outer closure runs when the tween begins and reads `from`, and the one it
    // returns runs for each step. Both capture by copy, because this function's parameters are
    // gone by then. From 2 to 10, an eased 0.25 sets 4 and an overshooting 1.1 sets 10.8, while
    // the end step sets 10 whatever `eased` is.
    return tweens->start(owner, seconds, [=]() -> Tweens::Step {
        const Value from = get();
        return [=](float eased, bool end) { set(end ? to : mix(from, to, eased)); };
    });
}

// Not clamped, so overshoot carries through. At t = 1 rounding can miss `to` slightly, which is
// why between writes the end value itself.
glm::vec3 lerp(glm::vec3 from, glm::vec3 to, float t) {
    return from + (to - from) * t;
}
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

Tween move(SceneNode& node, glm::vec3 to, float seconds) {
    SceneNode* target = &node;
    // lerp is overloaded, so its bare name could not be deduced as Mix; the lambda selects the
    // version.
    return between(
        "move", node.object(), to, seconds, [target] { return target->position(); },
        [target](glm::vec3 at) { target->setPosition(at); },
        [](glm::vec3 a, glm::vec3 b, float t) { return lerp(a, b, t); });
}

Tween moveLocal(SceneNode& node, glm::vec3 to, float seconds) {
    SceneNode* target = &node;
    return between(
        "moveLocal", node.object(), to, seconds, [target] { return target->localPosition(); },
        [target](glm::vec3 at) { target->setLocalPosition(at); },
        [](glm::vec3 a, glm::vec3 b, float t) { return lerp(a, b, t); });
}

Tween rotateLocal(SceneNode& node, glm::quat to, float seconds) {
    SceneNode* target = &node;
    // slerp expects unit quaternions, and the last step writes this value as it is, so it is
    // normalised up front. If slerp took the negated end, the last step still fits, as q and -q
    // are the same rotation.
    return between(
        "rotateLocal", node.object(), glm::normalize(to), seconds,
        [target] { return target->localRotation(); },
        [target](glm::quat at) { target->setLocalRotation(at); },
        // glm::slerp flips the sign of `b` when that is nearer, so it takes the shorter arc.
        [](glm::quat a, glm::quat b, float t) { return glm::slerp(a, b, t); });
}

Tween rotateLocal(SceneNode& node, glm::vec3 eulerDegrees, float seconds) {
    SceneNode* target = &node;
    // Plain numbers with no wrapping: to go from 350 to 10 the short way pass 370, which is at 360
    // halfway.
    return between(
        "rotateLocal", node.object(), eulerDegrees, seconds,
        [target] { return target->localEulerAngles(); },
        [target](glm::vec3 at) { target->setLocalEulerAngles(at); },
        [](glm::vec3 a, glm::vec3 b, float t) { return lerp(a, b, t); });
}

// Overshoot can take the scale through zero: from 1 to 0, an eased 1.1 sets -0.1.
Tween scale(SceneNode& node, glm::vec3 to, float seconds) {
    SceneNode* target = &node;
    return between(
        "scale", node.object(), to, seconds, [target] { return target->localScale(); },
        [target](glm::vec3 at) { target->setLocalScale(at); },
        [](glm::vec3 a, glm::vec3 b, float t) { return lerp(a, b, t); });
}

Tween alpha(AlphaTarget& target, float to, float seconds) {
    // A cast across to a sibling base: it succeeds when the target's full type also derives from
    // Object, and gives null otherwise.
    const auto* owner = dynamic_cast<const Object*>(&target);
    if (!owner) {
        log::error(
            "An alpha tween needs an owner for a target that is not an engine object; "
            "pass the object it belongs to");
        return {};
    }
    return alpha(target, *owner, to, seconds);
}

Tween alpha(AlphaTarget& target, const Object& owner, float to, float seconds) {
    AlphaTarget* faded = &target;
    return between(
        "alpha", owner, to, seconds, [faded] { return faded->alpha(); },
        [faded](float at) { faded->setAlpha(at); },
        [](float a, float b, float t) { return lerp(a, b, t); });
}

Tween value(const Object& owner, float from, float to, float seconds,
            std::function<void(float)> setter) {
    // Refused here, since calling an empty std::function in a later frame would throw far from the
    // mistake.
    if (!setter) {
        log::error("A value tween needs a setter; none was given");
        return {};
    }
    // The getter returns the given `from`, so unlike the other tweens a delay does not change
    // where this one starts.
    return between(
        "value", owner, to, seconds, [from] { return from; }, std::move(setter),
        [](float a, float b, float t) { return lerp(a, b, t); });
}

// Does nothing when the target has no engine or the engine has no Tweens yet.
void cancel(const Object& target) {
    if (Engine* engine = engineOf(target)) {
        if (Tweens* tweens = Tweens::find(*engine)) tweens->cancel(target);
    }
}

bool isTweening(const Object& target) {
    const Engine* engine = engineOf(target);
    const Tweens* tweens = engine ? Tweens::find(*engine) : nullptr;
    return tweens && tweens->isTweening(target);
}

}  // namespace kiln::tween
