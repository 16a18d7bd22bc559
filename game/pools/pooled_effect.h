// PooledEffect: the owner of an effect handed out by the recycler. `lifetime` seconds after the
// effect is shown it gives the effect back, so an effect template with it needs no one else to
// tidy up after it.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class PooledEffect : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<PooledEffect>& type);

    // Seconds the effect plays before it goes back; at least its particles' lifetime.
    float lifetime = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    void ReturnToPool();
};
