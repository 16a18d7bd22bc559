// Animator: plays an AnimatorController on its object. It sits in one state at a time and
// plays that state's clip; a transition moves it to another state when its trigger is set or
// its clip has played to the end. Clips drive the local pose and the active flag of the
// animator's object or its descendants (by path) and widget colour and alpha, and their
// animation events call methods by name on the components of the animator's own object.
//
// It advances in LateUpdate by the frame's scaled time, so triggers set anywhere earlier in the
// frame (Update, tasks, timed calls, tweens) are taken in that same frame, and the pose is
// written before drawing. A transition counts as taken at the start of the frame's time: the
// new state plays the whole frame, and time left over when a clip ends mid-frame carries into
// the next state. Events fire once per pass over their moment, in time order, even when one
// frame spans several of them or several passes of a loop; each sees the pose of the frame's
// end. A destroyed target is skipped silently.
//
// Disabling the animator (or deactivating its object) forgets its state: it starts again from
// the controller's first state when enabled. Triggers already set stay set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/anim/animator_controller.h"
#include "kiln/base/log.h"
#include "kiln/core/component.h"
#include "kiln/core/ref.h"

namespace kiln {

class AlphaTarget;
class ColorTarget;
template <class C>
class TypeBuilder;

class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& type);

    // What this animator plays; "controller" in scene files (an asset path or inline). Setting
    // another one restarts from its first state with no trigger set.
    std::shared_ptr<const AnimatorController> controller;

    // Sets a trigger of the controller. It stays set until a transition takes it or it is
    // reset, also while no transition from the current state uses it. A name the controller
    // does not declare, or a missing controller, logs one error line.
    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;

    // Jumps to a state at the start of its clip, as a transition would. An unknown name logs
    // one error line and changes nothing.
    void play(std::string_view state);

    // The state playing, or an empty name before the animator's first frame (and after it was
    // disabled).
    std::string_view currentState() const;
    // Seconds since the current state was entered (past the clip's length once it has ended or
    // looped).
    double stateTime() const { return playTime_; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    // One curve of the current clip bound to its target, found when the state is entered.
    struct Binding {
        const AnimationCurve* curve = nullptr;
        Ref<SceneObject> object;
        Ref<Component> widget;  // the colour or alpha target, a component of `object`
        ColorTarget* color = nullptr;
        AlphaTarget* alpha = nullptr;
    };

    // Takes up `controller` if it changed; false when there is none.
    bool adoptController();
    int triggerIndex(std::string_view trigger, const char* operation);
    void advance(double seconds);
    const AnimatorController::Transition* readyTransition() const;
    void enter(int state);
    void bind(const AnimationClip& clip);
    // Plays `seconds` of the current clip: writes the pose, then fires the events passed.
    // False when an event destroyed or switched this animator, which ends the frame's advance.
    bool play(const AnimationClip& clip, double seconds);
    // Writes the pose; false when a write switched this animator off.
    bool sample(const AnimationClip& clip);
    void write(const Binding& binding, float time) const;
    void fire(const AnimationClip& clip, const AnimationEvent& event);
    // Logs `text` the first time `fault` (a track, curve or event) goes wrong.
    void reportOnce(const void* fault, LogLevel level, const std::string& text);

    std::shared_ptr<const AnimatorController> adopted_;
    std::vector<bool> triggers_;
    int state_ = -1;
    double playTime_ = 0.0;
    bool fresh_ = false;  // entered and not yet played: moment 0 still to come
    bool ended_ = false;  // the clip has reached its end once
    // Changes whenever the state is entered or forgotten, so that work begun for one state
    // stops when an event or a write leaves it.
    std::uint64_t generation_ = 0;
    std::vector<Binding> bindings_;
    // Wiring faults already reported, so a looping clip does not repeat them every pass.
    std::vector<const void*> reported_;
    bool reportedNoController_ = false;
};

}  // namespace kiln
