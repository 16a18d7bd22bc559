// FloatingMoneyAnimationUI: starts the floating-money animation (bills rising from the earnings)
// and receives its events. The events mark moments a sound or a vibration could follow; the game
// has neither yet, so their receivers do nothing and only keep the animation's events answered.
#pragma once

#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class FloatingMoneyAnimationUI : public kiln::Component {
public:
    static constexpr const char* kFloatTrigger = "trigFloat";

    static void describe(kiln::TypeBuilder<FloatingMoneyAnimationUI>& type);

    kiln::Ref<kiln::Animator> animator;

    // Sets the trigger "trigFloat" on the animator.
    void PlayMoneyAnimation();

    // Animation event receivers.
    void PlayTapTic() {}
    void OnSpawnBills() {}
    void OnBillsAccept() {}
    void OnBillsAnimEnd() {}
};
