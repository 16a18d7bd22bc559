/*
 * Starts the money animation through an animator trigger and registers the event receivers by
 * name, including the empty ones.
 */
#include "game/ui/money_notes/floating_money_animation_ui.h"

#include "kiln/core/type_registry.h"

void FloatingMoneyAnimationUI::describe(kiln::TypeBuilder<FloatingMoneyAnimationUI>& type) {
    type.field("animator", &FloatingMoneyAnimationUI::animator)
        .method("PlayMoneyAnimation", &FloatingMoneyAnimationUI::PlayMoneyAnimation)
        .method("PlayTapTic", &FloatingMoneyAnimationUI::PlayTapTic)
        .method("OnSpawnBills", &FloatingMoneyAnimationUI::OnSpawnBills)
        .method("OnBillsAccept", &FloatingMoneyAnimationUI::OnBillsAccept)
        .method("OnBillsAnimEnd", &FloatingMoneyAnimationUI::OnBillsAnimEnd);
}

void FloatingMoneyAnimationUI::PlayMoneyAnimation() {
    // Needs the animator field to be set beforehand, and the trigger name to match one in the
    // animator's setup.
    animator->setTrigger(kFloatTrigger);
}
