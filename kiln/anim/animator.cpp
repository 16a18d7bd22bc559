/*
 * Runs a controller's state machine once per LateUpdate. advance takes up the current controller,
 * enters state 0 if none is active, then alternates between taking a ready transition and playing
 * a stretch of the current clip. Entering a state resolves its clip's tracks into bindings;
 * playing writes the curves through them and then fires the events passed. Writes and events can
 * change this animator midway, so entering a state, disabling and swapping the controller all
 * raise generation_, and the running loops stop when it differs from the value they saved.
 */
#include "kiln/anim/animator.h"

#include <algorithm>
#include <sstream>

#include "kiln/anim/anim_fields.h"
#include "kiln/anim/color_target.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/alpha_target.h"

namespace kiln {

namespace {

// Transitions and clip ends one frame may go through; only clips far shorter than a frame
// chained by their ends come near it, and the rest of such a frame is dropped.
constexpr int kMaxStepsPerFrame = 64;
// Play time is summed from float frame durations; this close to the end counts as the end.
constexpr double kEndEpsilon = 1e-6;

// A stream drops trailing zeros, so half a second reads "0.5" where std::to_string would give
// "0.500000".
std::string formatSeconds(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// The first component of `object` that is a `Target`, with the component in `owner`.
template <class Target>
Target* findTarget(const SceneObject& object, Component*& owner) {
    // `owner` is left untouched when nothing matches; bind relies on this to tell whether a target
    // was found.
    for (Component* component : object.components()) {
        if (auto* target = dynamic_cast<Target*>(component)) {
            owner = component;
            return target;
        }
    }
    return nullptr;
}

}  // namespace

void Animator::describe(TypeBuilder<Animator>& type) {
    type.field("controller", &Animator::controller);
}

// The flag stays set until a transition uses it or resetTrigger clears it. triggerIndex takes up a
// newly assigned controller first, so the flag lands in that controller's list and is not wiped by
// a later adoption.
void Animator::setTrigger(std::string_view trigger) {
    const int index = triggerIndex(trigger, "SetTrigger");
    if (index >= 0) triggers_[static_cast<std::size_t>(index)] = true;
}

void Animator::resetTrigger(std::string_view trigger) {
    const int index = triggerIndex(trigger, "ResetTrigger");
    if (index >= 0) triggers_[static_cast<std::size_t>(index)] = false;
}

bool Animator::isTriggerSet(std::string_view trigger) const {
    // A controller set but not yet taken up starts with no trigger set.
    if (!adopted_ || adopted_ != controller) return false;
    const int index = adopted_->findTrigger(trigger);
    return index >= 0 && triggers_[static_cast<std::size_t>(index)];
}

void Animator::play(std::string_view state) {
    if (!adoptController()) {
        log::error(detail::describe(*this) + ": Play('" + std::string(state) +
                   "'): the animator has no controller");
        return;
    }
    const int index = adopted_->findState(state);
    if (index < 0) {
        log::error(detail::describe(*this) + ": Play: its controller has no state '" +
                   std::string(state) + "'");
        return;
    }
    // Enters the state even if it is already the current one, which restarts it. Nothing is
    // written to the objects until the next advance.
    enter(index);
}

std::string_view Animator::currentState() const {
    if (!adopted_ || state_ < 0) return {};
    return adopted_->states()[static_cast<std::size_t>(state_)].name;
}

void Animator::LateUpdate() {
    advance(engine().time().deltaTime);
}

void Animator::OnDisable() {
    // Bindings stay until the next state is entered: a write may be switching this off.
    state_ = -1;
    playTime_ = 0.0;
    ++generation_;
}

bool Animator::adoptController() {
    // Compares pointers, so assigning the same controller again neither restarts it nor clears its
    // triggers.
    if (controller != adopted_) {
        adopted_ = controller;
        triggers_.assign(adopted_ ? adopted_->triggers().size() : 0, false);
        state_ = -1;
        playTime_ = 0.0;
        ++generation_;
        bindings_.clear();
        // The entries are addresses inside the old controller, which a new one could happen to
        // reuse.
        reported_.clear();
    }
    return adopted_ != nullptr;
}

int Animator::triggerIndex(std::string_view trigger, const char* operation) {
    if (!adoptController()) {
        log::error(detail::describe(*this) + ": " + operation + "('" + std::string(trigger) +
                   "'): the animator has no controller");
        return -1;
    }
    const int index = adopted_->findTrigger(trigger);
    if (index < 0) {
        log::error(detail::describe(*this) + ": " + operation +
                   ": its controller has no trigger '" + std::string(trigger) + "'");
    }
    return index;
}

void Animator::advance(double seconds) {
    if (!adoptController()) {
        if (!reportedNoController_) {
            reportedNoController_ = true;
            log::error(detail::describe(*this) +
                       ": field 'controller' is not set; it plays nothing");
        }
        return;
    }
    // An event may swap the controller; the one playing must outlive this advance.
    const std::shared_ptr<const AnimatorController> playing = adopted_;
    if (state_ < 0) enter(0);
    double remaining = std::max(0.0, seconds);
    // Example: with a 0.5 s clip that has a transition at its end and a frame of 0.7 s, the first
    // step plays 0.5 s and sets ended_, the second takes the transition, and the third plays the
    // remaining 0.2 s of the next clip.
    for (int step = 0; step < kMaxStepsPerFrame; ++step) {
        if (const auto* transition = readyTransition()) {
            if (transition->trigger >= 0) {
                // Taking the transition uses up its trigger; left set, a transition from any state
                // would be ready again on the very next step.
                triggers_[static_cast<std::size_t>(transition->trigger)] = false;
            }
            enter(transition->to);
            continue;
        }
        const AnimationClip* clip = adopted_->clipOf(state_);
        // A state without a clip, or a finished clip that does not loop, has nothing more to play,
        // so only a transition can leave it.
        if (!clip || (ended_ && !clip->loop)) return;
        // Until the first end, stop there, so that a transition waiting for it gets the rest.
        const double span =
            ended_ ? remaining : std::clamp(clip->length - playTime_, 0.0, remaining);
        // A state just entered is played even with no time left, so its opening pose is written
        // and its events at time 0 fire in this frame.
        if (span <= 0.0 && !fresh_) return;
        // False means that a write or an event changed the state or ended this animator, so the
        // rest of the frame's time is dropped.
        if (!play(*clip, span)) return;
        remaining -= span;
    }
}

// The first match in the controller's order wins. A trigger and an end condition on one transition
// must both hold, and a transition from any state may also lead back into the current one.
const AnimatorController::Transition* Animator::readyTransition() const {
    for (const auto& transition : adopted_->transitions()) {
        if (transition.from != AnimatorController::kAnyState && transition.from != state_) {
            continue;
        }
        if (transition.trigger >= 0 && !triggers_[static_cast<std::size_t>(transition.trigger)]) {
            continue;
        }
        if (transition.atEnd && !ended_) continue;
        return &transition;
    }
    return nullptr;
}

void Animator::enter(int state) {
    state_ = state;
    playTime_ = 0.0;
    // Makes the first stretch include its starting moment; later stretches leave it out.
    fresh_ = true;
    ended_ = false;
    ++generation_;
    // Bindings belong to one stay in a state. Paths are looked up again on each entry, so objects
    // added below since the last entry are found.
    bindings_.clear();
    if (const AnimationClip* clip = adopted_->clipOf(state)) bind(*clip);
}

void Animator::bind(const AnimationClip& clip) {
    for (const AnimationTrack& track : clip.tracks) {
        SceneObject* object = &gameObject();
        if (!track.path.empty()) {
            SceneNode* node = gameObject().node().find(track.path);
            if (!node) {
                reportOnce(&track, LogLevel::Warning,
                           detail::describe(*this) + ": clip '" + clip.name + "' animates '" +
                               track.path + "', but there is no such object below it");
                // Only this track is skipped; the clip's other tracks still play.
                continue;
            }
            object = &node->object();
        }
        for (const AnimationCurve& curve : track.curves) {
            Binding binding{&curve, Ref<SceneObject>(object), {}, nullptr, nullptr};
            const bool alpha = curve.property == AnimatedProperty::Alpha;
            if (alpha || curve.property == AnimatedProperty::Color) {
                // Alpha prefers an alpha target (a canvas group fades its whole tree), then the
                // alpha of a colour.
                Component* owner = nullptr;
                if (alpha) binding.alpha = findTarget<AlphaTarget>(*object, owner);
                if (!owner) binding.color = findTarget<ColorTarget>(*object, owner);
                if (!owner) {
                    reportOnce(&curve, LogLevel::Warning,
                               detail::describe(*this) + ": clip '" + clip.name +
                                   "' animates the " + (alpha ? "alpha" : "colour") + " of '" +
                                   object->path() + "', which has no " +
                                   (alpha ? "alpha or colour" : "colour") +
                                   " target among its components");
                    continue;
                }
                // The target pointers cannot tell whether their component still exists, so write
                // checks this reference before using them.
                binding.widget = Ref<Component>(owner);
            }
            bindings_.push_back(std::move(binding));
        }
    }
}

// Moves play time on by `seconds`, writes the pose for the new time and then fires the events
// passed, so receivers see the pose at the end of the stretch. Returns false once the state has
// changed or this animator is gone.
bool Animator::play(const AnimationClip& clip, double seconds) {
    const double from = playTime_;
    const bool includeFrom = fresh_;
    playTime_ += seconds;
    fresh_ = false;
    // For a 1 s clip, a summed time of 0.9999995 already counts as the end. A loop sets this after
    // its first pass and keeps it, so its end transitions stay open from then on.
    if (playTime_ >= clip.length - kEndEpsilon) ended_ = true;
    const std::uint64_t generation = generation_;
    if (!sample(clip)) return false;
    // Stretches join without overlap: after one that ended at 0.4, the next leaves out an event at
    // 0.4 that has already fired.
    for (const AnimationEvent* event : clip.eventsBetween(from, playTime_, includeFrom)) {
        fire(clip, *event);
        if (!alive() || generation != generation_) return false;
    }
    return true;
}

bool Animator::sample(const AnimationClip& clip) {
    // A finished clip is sampled at exactly its length, even if the summed time fell just short. A
    // loop of 2 s at play time 5 is sampled at 1.
    const float time = (ended_ && !clip.loop) ? clip.length : clip.localTime(playTime_);
    const std::uint64_t generation = generation_;
    for (const Binding& binding : bindings_) {
        write(binding, time);
        // Must come before the loop moves on: entering a state or swapping the controller clears
        // bindings_, which this loop is walking.
        if (generation != generation_) return false;
    }
    return true;
}

void Animator::write(const Binding& binding, float time) const {
    SceneObject* object = binding.object.get();
    // The object may have been destroyed since the state was entered; its curves are then skipped.
    if (!object) return;
    const glm::vec4 value = binding.curve->evaluate(time);
    switch (binding.curve->property) {
        case AnimatedProperty::Position:
            object->node().setLocalPosition(glm::vec3(value));
            break;
        case AnimatedProperty::Rotation:
            object->node().setLocalEulerAngles(glm::vec3(value));
            break;
        case AnimatedProperty::Scale:
            object->node().setLocalScale(glm::vec3(value));
            break;
        case AnimatedProperty::Active: {
            // The flag comes as 0 or 1 in a float, so the halfway point splits the two.
            const bool on = value.x > 0.5f;
            if (object->activeSelf() != on) object->setActive(on);
            break;
        }
        case AnimatedProperty::Color:
            if (binding.widget) binding.color->setColor(value);
            break;
        case AnimatedProperty::Alpha:
            if (!binding.widget) break;
            if (binding.alpha) {
                binding.alpha->setAlpha(value.x);
            } else {
                // Reads the current colour and replaces only its alpha, so the red, green and blue
                // set elsewhere are kept.
                glm::vec4 color = binding.color->color();
                color.a = value.x;
                binding.color->setColor(color);
            }
            break;
    }
}

// Calls every living component of this object whose type accepts the method with this argument,
// not just the first. If none does, the event is reported.
void Animator::fire(const AnimationClip& clip, const AnimationEvent& event) {
    bool received = false;
    for (Component* component : gameObject().components()) {
        // An earlier receiver of the same event may have destroyed this component.
        if (!component->alive()) continue;
        const TypeInfo* type = component->typeInfo();
        if (!type || !type->takes(event.method, event.argument)) continue;
        received = true;
        gameObject().engine().dispatch(*component, event.method.c_str(), [&] {
            type->call(*component, event.method, event.argument);
        });
        // A receiver may have destroyed this animator, so its object must not be asked for again.
        if (!alive()) return;
    }
    if (!received) {
        reportOnce(&event, LogLevel::Error,
                   detail::describe(*this) + ": animation event '" + event.method + "' at " +
                       formatSeconds(event.time) + " s of clip '" + clip.name +
                       "' has no receiver: no component here registers that method");
    }
}

// Logs a problem once per adopted controller. `fault` is the address of the track, curve or event
// concerned, so re-entering a state or looping a clip does not repeat the line.
void Animator::reportOnce(const void* fault, LogLevel level, const std::string& text) {
    if (std::find(reported_.begin(), reported_.end(), fault) != reported_.end()) return;
    reported_.push_back(fault);
    log::write(level, text);
}

}  // namespace kiln
