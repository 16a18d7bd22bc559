#include "game/level/coin.h"

#include "kiln/anim/animator.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/particle_system.h"

void Coin::describe(kiln::TypeBuilder<Coin>& type) {
    type.inherits<Collectible>().field("goPickUpVFX", &Coin::goPickUpVFX);
}

void Coin::OnTriggerEnter(kiln::Collider& other) {
    if (!CollectBy(other)) return;
    kiln::ParticleSystem& burst = *goPickUpVFX;
    burst.gameObject().setActive(true);
    burst.play();
    animator->setTrigger("trigPickUp");
    HideObjects();
    invoke("DestroyMe", 1.25f);
}
