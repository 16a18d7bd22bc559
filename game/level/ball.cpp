/*
 * Shows the collected amount on a label and keeps that label on the collecting glass ball until
 * the pick-up is destroyed.
 */
#include "game/level/ball.h"

#include <string>

#include "game/ball/orbel_controller.h"
#include "kiln/anim/animator.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/text.h"

void Ball::describe(kiln::TypeBuilder<Ball>& type) {
    type.inherits<Collectible>().field("txtAmount", &Ball::txtAmount);
}

void Ball::OnTriggerEnter(kiln::Collider& other) {
    if (!CollectBy(other)) return;
    m_collector = kiln::Ref<OrbelController>(other.gameObject().getComponent<OrbelController>());
    animator->gameObject().setActive(true);
    txtAmount->setText("+" + std::to_string(amount));
    HideObjects();
    invoke("DestroyMe", 2.0f);
}

void Ball::LateUpdate() {
    // The collector is unset until a collection, so a pick-up still waiting stops here.
    if (!m_collector || !animator || !animator->gameObject().activeSelf()) return;
    // Only the position is copied, so the label does not turn with the glass ball.
    animator->node().setPosition(m_collector->node().position());
}
