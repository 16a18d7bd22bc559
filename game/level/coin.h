// Coin: the pick-up that adds money. On collection it bursts (its effect plays and its animator
// takes the trigger "trigPickUp"), switches off its listed objects and is gone 1.25 s later.
// Until then its trigger volume stays live unless it is listed for hiding, so a ball that rolls
// back through it collects it again.
#pragma once

#include "game/level/collectible.h"

namespace kiln {
class ParticleSystem;
}  // namespace kiln

class Coin : public Collectible {
public:
    static void describe(kiln::TypeBuilder<Coin>& type);

    kiln::Ref<kiln::ParticleSystem> goPickUpVFX;

    void OnTriggerEnter(kiln::Collider& other) override;
};
