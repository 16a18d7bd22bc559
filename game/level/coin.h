// Coin: the pick-up that adds money. On collection it bursts (its effect plays and its animator
// takes the trigger "trigPickUp"), switches off its listed objects and is gone 1.25 s later.
// Until then its trigger volume stays live unless it is listed for hiding, so a ball that rolls
// back through it collects it again.
#pragma once

#include "game/level/collectible.h"
#include "game/pools/vfx_displayer.h"

namespace kiln {
class ParticleSystem;
}  // namespace kiln

class Coin : public Collectible {
public:
    static void describe(kiln::TypeBuilder<Coin>& type);

    kiln::Ref<kiln::ParticleSystem> goPickUpVFX;
    // When set, the burst is a pooled effect shown where the coin was, and goPickUpVFX is not
    // used: the coin's own burst would be made and destroyed with every coin.
    VFXDisplayer::PoolType pooledVFX = VFXDisplayer::PoolType::NONE;

    void OnTriggerEnter(kiln::Collider& other) override;
};
