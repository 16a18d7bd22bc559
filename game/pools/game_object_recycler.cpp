/*
 * Reuses scene objects instead of making new ones each time: Release hands an instance out and
 * Acquire takes it back. Idle instances are held per prefab id, while a second map remembers which
 * prefab an instance was made from, so Acquire can put it into the right set. An instance in use
 * is in the second map but not in an idle set.
 */
#include "game/pools/game_object_recycler.h"

#include <string>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

void GameObjectRecycler::describe(kiln::TypeBuilder<GameObjectRecycler>&) {}

void GameObjectRecycler::Init() {
    _masterContainer.clear();
    _instanceToContainerLookup.clear();
}

kiln::SceneObject& GameObjectRecycler::Release(const kiln::SceneObject& prefab) {
    auto container = _masterContainer.find(prefab.instanceId());
    if (container == _masterContainer.end()) {
        kiln::log::progress(kiln::LogLevel::Info, "No container for prefab. Creating a new one!");
        container = _masterContainer.emplace(prefab.instanceId(), IdleSet{}).first;
    }
    IdleSet& idle = container->second;
    // An idle instance can be gone if someone destroyed it under the recycler's node.
    while (!idle.empty()) {
        const auto first = idle.begin();
        kiln::Ref<kiln::SceneObject> instance = first->second;
        // Taken out before the check, so a destroyed entry is dropped for good and the loop moves
        // on to the next.
        idle.erase(first);
        if (!instance) continue;
        instance->setActive(true);
        return *instance;
    }
    kiln::SceneObject& made = gameObject().engine().instantiate(prefab);
    made.setActive(true);
    _instanceToContainerLookup[made.instanceId()] = prefab.instanceId();
    return made;
}

void GameObjectRecycler::Acquire(kiln::SceneObject& instance) {
    const auto made = _instanceToContainerLookup.find(instance.instanceId());
    if (made == _instanceToContainerLookup.end()) {
        kiln::log::warning("The game object " + instance.name() +
                           " is not spawned by the recycler!");
        return;
    }
    instance.setActive(false);
    instance.node().setParent(&node(), false);
    // Keyed by instance id, so returning the same instance twice leaves one entry and it is not
    // handed out to two callers.
    _masterContainer[made->second].emplace(instance.instanceId(),
                                           kiln::Ref<kiln::SceneObject>(&instance));
}

// Counts idle instances: with three made and one returned, the result is 1.
int GameObjectRecycler::InstanceCount(const kiln::SceneObject& prefab) const {
    const auto container = _masterContainer.find(prefab.instanceId());
    return container == _masterContainer.end() ? 0 : static_cast<int>(container->second.size());
}

int GameObjectRecycler::OnLowMemory() {
    int destroyed = 0;
    for (auto& [prefabId, idle] : _masterContainer) {
        for (auto& [instanceId, instance] : idle) {
            // Erased before the null check, so the records of instances already destroyed go too,
            // though they are not counted.
            _instanceToContainerLookup.erase(instanceId);
            if (!instance) continue;
            gameObject().engine().Destroy(*instance);
            ++destroyed;
        }
        idle.clear();
    }
    return destroyed;
}

}  // namespace Vantorel
