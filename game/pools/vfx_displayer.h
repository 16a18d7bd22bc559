// VFXDisplayer: shows a pooled effect of ObjectPoolLibraryCommon at a point, optionally tinted.
// The effect comes from the recycler and goes back to it through whoever owns it (a
// PooledEffect on the effect's template gives it back when it has played). A pool that has
// nothing to give (no pool for the type, or its cap reached) shows nothing.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/pools/effect_pool_type.h"

namespace kiln {
class Engine;
class SceneObject;
}  // namespace kiln

// Each operation shows the effect in `p_engine`, the caller's own (Component::engine()): the
// pools are that engine's singleton.
class VFXDisplayer {
public:
    using PoolType = Vantorel::EffectPoolType;

    // At (x, y + p_yOffset, z). Returns the effect shown, or nullptr.
    static kiln::SceneObject* DisplayVFX(kiln::Engine& p_engine, PoolType p_type,
                                         glm::vec3 p_SpawnPos, float p_yOffset);
    // At (x, y + p_yOffset + 0.1, z - 1): a little above and in front of the point, towards a
    // camera that looks along +z.
    static kiln::SceneObject* DisplayVFXMoveZ(kiln::Engine& p_engine, PoolType p_type,
                                              glm::vec3 p_SpawnPos, float p_yOffset);
    // As the first, then every particle system of the effect that is active now starts its
    // particles in `p_particleColor`.
    static kiln::SceneObject* DisplayVFX(kiln::Engine& p_engine, PoolType p_type,
                                         glm::vec3 p_SpawnPos, glm::vec4 p_particleColor,
                                         float p_yOffset);

private:
    static kiln::SceneObject* Show(kiln::Engine& p_engine, PoolType p_type, glm::vec3 p_at);
};
