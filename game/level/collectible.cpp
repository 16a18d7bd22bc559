/*
 * Guards the single announcement of a pick-up: a derived class can call CollectBy from its own
 * trigger handler and add its effects only when that returns true.
 */
#include "game/level/collectible.h"

#include "game/ball/orbel_controller.h"
#include "kiln/anim/animator.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"

void Collectible::describe(kiln::TypeBuilder<Collectible>& type) {
    type.field("amount", &Collectible::amount)
        .field("animator", &Collectible::animator)
        .field("objectsToHide", &Collectible::objectsToHide)
        .method("DestroyMe", &Collectible::DestroyMe);
}

void Collectible::OnTriggerEnter(kiln::Collider& other) {
    CollectBy(other);
}

bool Collectible::CollectBy(kiln::Collider& other) {
    if (m_isCollected || other.gameObject().getComponent<OrbelController>() == nullptr) {
        return false;
    }
    // Set before the event is raised, so a receiver that leads back into CollectBy finds the
    // pick-up already spent and the amount goes out once.
    m_isCollected = true;
    onCollideWithPlayer.raise(this, amount);
    return true;
}

void Collectible::DestroyMe() {
    gameObject().engine().Destroy(gameObject());
}

void Collectible::HideObjects() {
    for (const kiln::Ref<kiln::SceneObject>& listed : objectsToHide) listed->setActive(false);
}
