/*
 * Extends the shared pick-up contact test with an amount label and a delayed removal.
 */
#include "game/level/ball.h"

#include <string>

#include "kiln/anim/animator.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/text.h"

void Ball::describe(kiln::TypeBuilder<Ball>& type) {
    type.inherits<Collectible>().field("txtAmount", &Ball::txtAmount);
}

void Ball::OnTriggerEnter(kiln::Collider& other) {
    if (!CollectBy(other)) return;
    animator->gameObject().setActive(true);
    txtAmount->setText("+" + std::to_string(amount));
    HideObjects();
    // The name must match the one Collectible::describe registers for the method.
    invoke("DestroyMe", 2.0f);
}
