// AnimationEvents: lets an animation's events reach any object. The clip's events call
// _OnAnimationStart, _OnAnimationEnd or _CustomEvent on this component, which runs the
// designer-set calls of the matching list. In a scene file each list is written as a button's
// click list is:
//   "OnAnimationEnd": [ { "target": "Menu/Play", "method": "ShowUI" } ],
//   "CustomEvent": [ [ { "target": "Hud", "method": "Shake" } ], [] ]
#pragma once

#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/ui/method_call.h"

class AnimationEvents : public kiln::Component {
public:
    // A designer-set list of calls without arguments.
    struct AnimEvent {
        std::vector<kiln::ui::MethodCall> calls;

        // Runs every call in list order; a failing call logs one line naming `owner` and `what`
        // and the next call still runs.
        void Invoke(const kiln::Component& owner, const std::string& what) const;
    };

    static void describe(kiln::TypeBuilder<AnimationEvents>& type);

    AnimEvent OnAnimationStart;
    AnimEvent OnAnimationEnd;
    std::vector<AnimEvent> CustomEvent;

    void _OnAnimationStart();
    void _OnAnimationEnd();
    // An index outside CustomEvent runs nothing and ends the call with the engine's index error.
    void _CustomEvent(int EventIndex);
};
