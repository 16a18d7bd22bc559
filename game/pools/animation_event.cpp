/*
 * Forwards three parameterless methods, which a clip can call by name, to three lists of bound
 * calls.
 */
#include "game/pools/animation_event.h"

#include "game/ui/widgets/anim_event_field.h"

void AnimationEvent::describe(kiln::TypeBuilder<AnimationEvent>& type) {
    // Fields and methods register under names that differ only in the case of the first letter, so
    // spelling matters in scene files and clips.
    type.field("animationEvent1", &AnimationEvent::animationEvent1)
        .field("animationEvent2", &AnimationEvent::animationEvent2)
        .field("animationEvent3", &AnimationEvent::animationEvent3)
        .method("AnimationEvent1", &AnimationEvent::AnimationEvent1)
        .method("AnimationEvent2", &AnimationEvent::AnimationEvent2)
        .method("AnimationEvent3", &AnimationEvent::AnimationEvent3);
}

void AnimationEvent::AnimationEvent1() {
    // The list receives this component and its own field name along with the call.
    animationEvent1.Invoke(*this, "animationEvent1");
}

void AnimationEvent::AnimationEvent2() {
    animationEvent2.Invoke(*this, "animationEvent2");
}

void AnimationEvent::AnimationEvent3() {
    animationEvent3.Invoke(*this, "animationEvent3");
}
