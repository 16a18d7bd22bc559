#include "game/ball/ball_grounder.h"

#include "kiln/assets/project_settings.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/physics_system.h"

void BallGrounder::describe(kiln::TypeBuilder<BallGrounder>& type) {
    type.field("lengthRaycast", &BallGrounder::lengthRaycast);
}

void BallGrounder::Update() {
    kiln::Engine& engine = gameObject().engine();
    // A project without a "Ramp" layer gives an empty mask: no ramp is ever below.
    const kiln::LayerMask ramps = engine.project().layerMask({"Ramp"});
    m_isRampBelow = kiln::PhysicsSystem::of(engine)
                        .raycast(node().position(), {0.0f, -1.0f, 0.0f}, lengthRaycast, ramps)
                        .has_value();
}
