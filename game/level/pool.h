// Pool: a stretch of water the glass ball can fall into. The ball splashes in, hangs on a bobbing
// floater and rides the water until it leaves the pool's trigger volume again; one ball at a
// time.
//
// Scene set-up: this object holds the trigger volume over the water; `floater` is a kiln::Bobbing
// on the node the ball's rig hangs on while it floats; `goVFX` is the splash.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

class OrbelController;

namespace kiln {
class Bobbing;
class Collider;
class ParticleSystem;
}  // namespace kiln

class Pool : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Pool>& type);

    // Raised when the glass ball falls into a pool's water (the splash sound).
    static inline kiln::Event<> onSplash;

    kiln::Ref<kiln::Bobbing> floater;
    kiln::Ref<kiln::ParticleSystem> goVFX;

    void OnTriggerEnter(kiln::Collider& other) override;
    void OnTriggerExit(kiln::Collider& other) override;
    void OnDisable() override;

private:
    // A while after the splash the floater settles into a slower, shallower bob.
    void LessenFloating();

    // The ball in the water.
    kiln::Ref<OrbelController> m_oc;
};
