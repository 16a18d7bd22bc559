// AnimationEvent: three lists of designer-bound calls that an animation clip runs by name
// (AnimationEvent1, 2 and 3), so a clip can reach objects outside its own. Written in a scene
// file as a button's click list is:
//   "animationEvent1": [ { "target": "Gate/Label", "method": "SetActive", "argument": 0 } ]
#pragma once

#include "game/ui/widgets/animation_events.h"
#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class AnimationEvent : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<AnimationEvent>& type);

    AnimationEvents::AnimEvent animationEvent1;
    AnimationEvents::AnimEvent animationEvent2;
    AnimationEvents::AnimEvent animationEvent3;

    // Each runs its list in the order listed; an empty list does nothing.
    void AnimationEvent1();
    void AnimationEvent2();
    void AnimationEvent3();
};
