/*
 * Places pooled effects in the scene. The public operations only work out the position or add a
 * tint; Show makes the way from library to pool manager to recycled instance. A null at any stage
 * is passed up to the caller, who must expect it.
 */
#include "game/pools/vfx_displayer.h"

#include "game/pools/pool_libraries.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/render/particle_system.h"

kiln::SceneObject* VFXDisplayer::DisplayVFX(kiln::Engine& p_engine, PoolType p_type,
                                            glm::vec3 p_SpawnPos, float p_yOffset) {
    return Show(p_engine, p_type, p_SpawnPos + glm::vec3(0.0f, p_yOffset, 0.0f));
}

kiln::SceneObject* VFXDisplayer::DisplayVFXMoveZ(kiln::Engine& p_engine, PoolType p_type,
                                                 glm::vec3 p_SpawnPos, float p_yOffset) {
    // A spawn point of (2, 1, 5) with an offset of 0.5 puts the effect at (2, 1.6, 4).
    return Show(p_engine, p_type, p_SpawnPos + glm::vec3(0.0f, p_yOffset + 0.1f, -1.0f));
}

kiln::SceneObject* VFXDisplayer::DisplayVFX(kiln::Engine& p_engine, PoolType p_type,
                                            glm::vec3 p_SpawnPos, glm::vec4 p_particleColor,
                                            float p_yOffset) {
    kiln::SceneObject* effect = DisplayVFX(p_engine, p_type, p_SpawnPos, p_yOffset);
    if (!effect) return nullptr;
    for (kiln::ParticleSystem* particles :
         effect->getComponentsInChildren<kiln::ParticleSystem>()) {
        // Particle systems that are disabled at this moment keep the start colour they had.
        if (particles->enabled()) particles->setStartColor(p_particleColor);
    }
    return effect;
}

kiln::SceneObject* VFXDisplayer::Show(kiln::Engine& p_engine, PoolType p_type, glm::vec3 p_at) {
    kiln::Ref<Vantorel::ObjectPoolLibraryCommon> library =
        Vantorel::ObjectPoolLibraryCommon::instance(p_engine);
    if (!library) return nullptr;
    Vantorel::ObjectPoolManager* pooler = library->GetObjectPooler(p_type);
    if (!pooler) return nullptr;
    kiln::SceneObject* effect = pooler->GiveGameObject();
    // The recycler leaves placing to the caller; without this a reused effect would keep the pose
    // it was given back with.
    if (effect) effect->node().setPosition(p_at);
    return effect;
}
