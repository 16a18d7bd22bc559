// AnimatorController: what an Animator plays — named triggers, states, the transitions between
// them, and the clips the states play. It is read from a controller file under assets/ (or
// written inline in an Animator's "controller" field) and never changes afterwards, so every
// animator using it shares one copy.
//
// A controller file, e.g. assets/animations/pickup.json:
// {
//   "triggers": ["trigPickUp"],
//   "states": [                                  the first state is where an animator starts
//     {"name": "Idle", "clip": "spin"},
//     {"name": "PickUp", "clip": "rise"},
//     {"name": "Gone"}                           a state without a clip holds still
//   ],
//   "transitions": [                             the first one that applies is taken
//     {"from": "Idle", "to": "PickUp", "trigger": "trigPickUp"},
//     {"from": "PickUp", "to": "Gone", "atEnd": true},
//     {"from": "*", "to": "Idle", "trigger": "..."}   "*": from any state (a trigger is needed)
//   ],
//   "clips": [
//     {"name": "spin", "length": 2, "loop": true,
//      "tracks": [{"path": "Mesh", "rotation": [[0, [0, 0, 0]], [2, [0, 360, 0]]]}]},
//     {"name": "rise", "length": 1,
//      "tracks": [
//        {"path": "Mesh", "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]],
//                         "scale": [[0.5, [1, 1, 1]], [1, [0, 0, 0]]]},
//        {"path": "Label", "color": [[0, "#ffffff"], [1, [1, 1, 1, 0]]]},
//        {"path": "Sparkle", "active": [[0, true], [0.8, false]]}],
//      "events": [[0.5, "OnTop"], [1, "OnRiseEnd"]]}
//   ]
// }
// A track names an object by its path below the animator's object ("" or no "path": the
// animator's own object) and gives keys for any of: "position", "rotation" (Euler degrees),
// "scale" (3 numbers), "active" (true/false, steps), "color" ([r, g, b], [r, g, b, a],
// "#rrggbb" or "#rrggbbaa"; a component implementing ColorTarget), "alpha" (a number; a
// component implementing AlphaTarget, else the alpha of a ColorTarget). Keys are
// [seconds, value] pairs in time order within [0, length]; events are [seconds, "Method"], or
// [seconds, "Method", argument] for a method that takes one number or string.
// A transition needs a "trigger" (declared under "triggers"), "atEnd": true (taken once the
// state's clip has played to its end), or both (the trigger counts only after the end).
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/anim/animation_clip.h"

namespace kiln {

class LoadContext;

class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    struct State {
        std::string name;
        int clip = -1;  // index into clips(), or -1 for none
    };
    struct Transition {
        int from = kAnyState;  // index into states(), or kAnyState
        int to = 0;
        int trigger = -1;  // index into triggers(), or -1 for none
        bool atEnd = false;
    };

    // Reads a controller from `json`. Every problem is recorded in `context` at its JSON path;
    // the result is nullptr when there was any, so a faulty controller plays nothing at all.
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& json,
                                                           LoadContext& context);

    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }

    // Indexes by name, or -1.
    int findState(std::string_view name) const;
    int findTrigger(std::string_view name) const;
    // The clip of a state, or nullptr for a state without one.
    const AnimationClip* clipOf(int state) const;

private:
    friend class ControllerReader;

    std::vector<std::string> triggers_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<AnimationClip> clips_;
};

}  // namespace kiln
