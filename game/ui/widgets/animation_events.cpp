/*
 * Connects method calls by name, such as those of a clip's events, to call lists set in scene
 * data. Each handler hands its list to Invoke, with this component as the owner and a label for
 * log lines. Invoke works on a copy of the list and checks before each call that the owner still
 * exists.
 */
#include "game/ui/widgets/animation_events.h"

#include "game/ui/widgets/anim_event_field.h"
#include "kiln/base/errors.h"
#include "kiln/core/ref.h"

void AnimationEvents::AnimEvent::Invoke(const kiln::Component& owner,
                                        const std::string& what) const {
    // A call may destroy the owner and with it this list: keep to what it held, and stop once
    // the owner is gone.
    const kiln::Ref<const kiln::Component> alive(&owner);
    const std::vector<kiln::ui::MethodCall> held = calls;
    for (std::size_t i = 0; i < held.size() && alive; ++i) {
        held[i].invoke(owner, what + "[" + std::to_string(i) + "]");
    }
}

void AnimationEvents::describe(kiln::TypeBuilder<AnimationEvents>& type) {
    type.field("OnAnimationStart", &AnimationEvents::OnAnimationStart)
        .field("OnAnimationEnd", &AnimationEvents::OnAnimationEnd)
        .field("CustomEvent", &AnimationEvents::CustomEvent)
        .method("_OnAnimationStart", &AnimationEvents::_OnAnimationStart)
        .method("_OnAnimationEnd", &AnimationEvents::_OnAnimationEnd)
        .method("_CustomEvent", &AnimationEvents::_CustomEvent);
}

void AnimationEvents::_OnAnimationStart() {
    OnAnimationStart.Invoke(*this, "OnAnimationStart");
}

void AnimationEvents::_OnAnimationEnd() {
    OnAnimationEnd.Invoke(*this, "OnAnimationEnd");
}

void AnimationEvents::_CustomEvent(int EventIndex) {
    // The list is looked up before the label is used, and Invoke appends the call's own index, so
    // the first call of the third list is named "CustomEvent[2][0]".
    kiln::at(CustomEvent, EventIndex)
        .Invoke(*this, "CustomEvent[" + std::to_string(EventIndex) + "]");
}
