/*
 * Exposes the shake settings to the type registration and passes each impulse to the engine's
 * VcamSystem. Force scales the amplitude alone: 0.3 with force 2 shakes by 0.6 metres for the same
 * duration.
 */
#include "kiln/vcam/impulse_source.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/vcam/vcam_system.h"

namespace kiln {

void ImpulseSource::describe(TypeBuilder<ImpulseSource>& type) {
    type.field("amplitude", &ImpulseSource::amplitude)
        .field("frequency", &ImpulseSource::frequency)
        .field("duration", &ImpulseSource::duration)
        .method("GenerateImpulse", &ImpulseSource::generateImpulseDefault);
}

void ImpulseSource::generateImpulse(float force) {
    VcamSystem::of(gameObject().engine()).addImpulse(amplitude * force, frequency, duration);
}

}  // namespace kiln
