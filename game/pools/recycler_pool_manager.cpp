/*
 * Hands out and takes back instances of a few templates while keeping none itself: the idle ones
 * live in the engine's GameObjectRecycler. Managers that share a template therefore share its idle
 * instances and their count.
 */
#include "game/pools/recycler_pool_manager.h"

#include "game/pools/game_object_recycler.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

void ObjectPoolManager::describe(kiln::TypeBuilder<ObjectPoolManager>& type) {
    type.field("objectToPool", &ObjectPoolManager::objectToPool)
        .field("maxCount", &ObjectPoolManager::maxCount);
}

kiln::SceneObject* ObjectPoolManager::GiveGameObject() {
    const int count = static_cast<int>(objectToPool.size());
    const int pick = gameObject().engine().random().range(0, count);
    // The count is tested before indexing, so an empty list and a picked entry without a template
    // end in the same error path below.
    const kiln::SceneObject* prefab = count > 0 ? objectToPool[pick].get() : nullptr;
    // A wiring fault costs the effect, not the caller's step (a coin still pays).
    if (!prefab) {
        kiln::log::error("ObjectPoolManager on " + gameObject().path() +
                         ": objectToPool has no template to hand out");
        return nullptr;
    }
    kiln::Ref<GameObjectRecycler> recycler = GameObjectRecycler::instance(engine());
    if (!recycler) return nullptr;
    if (maxCount > 0 && recycler->InstanceCount(*prefab) >= maxCount) return nullptr;
    return &recycler->Release(*prefab);
}

void ObjectPoolManager::ReturnObject(kiln::SceneObject& p_object) {
    if (kiln::Ref<GameObjectRecycler> recycler = GameObjectRecycler::instance(engine())) {
        // The recycler goes by its own record of what it made, so an instance handed out by
        // another manager is taken back too.
        recycler->Acquire(p_object);
    }
}

}  // namespace Vantorel
