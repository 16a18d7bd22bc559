/*
 * Answers the glass ball's first contact with a burst, an animation and a timed removal, all of
 * which depend on CollectBy returning true.
 */
#include "game/level/coin.h"

#include "kiln/anim/animator.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/particle_system.h"

namespace {
// The burst comes from the coin's middle, not its foot.
constexpr float kBurstHeight = 0.6f;
}  // namespace

void Coin::describe(kiln::TypeBuilder<Coin>& type) {
    type.inherits<Collectible>()
        .field("goPickUpVFX", &Coin::goPickUpVFX)
        .field("pooledVFX", &Coin::pooledVFX);
}

void Coin::OnTriggerEnter(kiln::Collider& other) {
    if (!CollectBy(other)) return;
    if (pooledVFX != VFXDisplayer::PoolType::NONE) {
        VFXDisplayer::DisplayVFX(engine(), pooledVFX, node().position(), kBurstHeight);
    } else {
        kiln::ParticleSystem& burst = *goPickUpVFX;
        burst.gameObject().setActive(true);
        burst.play();
    }
    animator->setTrigger("trigPickUp");
    HideObjects();
    // The string must match the method name registered in Collectible::describe; the delay leaves
    // the effects 1.25 s before the object goes.
    invoke("DestroyMe", 1.25f);
}
