/*
 * Keeps idle instances in a vector and moves them in and out of it. Start fills the vector,
 * GiveGameObject removes the entry it hands out, and ReturnObject appends it again. With three
 * instances made and one handed out, two entries remain.
 */
#include "game/pools/object_pool_manager.h"

#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

void ObjectPoolManager::describe(kiln::TypeBuilder<ObjectPoolManager>& type) {
    type.field("objectToPool", &ObjectPoolManager::objectToPool)
        .field("initialCountOnScene", &ObjectPoolManager::initialCountOnScene)
        .field("canGrow", &ObjectPoolManager::canGrow);
}

void ObjectPoolManager::Start() {
    // Must be set before the loop, because MakeInstance hangs each copy under this node.
    objectPoolParent = &node();
    for (int i = 0; i < initialCountOnScene; ++i) obstaclePool.emplace_back(&MakeInstance());
    for (const kiln::Ref<kiln::SceneObject>& instance : obstaclePool) instance->setActive(false);
}

kiln::SceneObject* ObjectPoolManager::GiveGameObject() {
    for (auto at = obstaclePool.begin(); at != obstaclePool.end(); ++at) {
        // Instances destroyed by their users are passed over.
        if (!*at || (*at)->activeSelf()) continue;
        kiln::SceneObject& instance = **at;
        instance.setActive(true);
        // Erasing invalidates the iterator but not the returned reference, which names the object
        // itself and not the vector's entry.
        obstaclePool.erase(at);
        return &instance;
    }
    if (!canGrow) return nullptr;
    // A grown instance is not in the vector yet; it joins when it is first returned.
    kiln::SceneObject& grown = MakeInstance();
    grown.setActive(true);
    return &grown;
}

void ObjectPoolManager::ReturnObject(kiln::SceneObject& p_object) {
    obstaclePool.emplace_back(&p_object);
    p_object.node().setParent(objectPoolParent.get(), true);
    p_object.setActive(false);
}

kiln::SceneObject& ObjectPoolManager::MakeInstance() {
    kiln::SceneObject& instance = gameObject().engine().instantiate(*objectToPool);
    instance.node().setParent(objectPoolParent.get(), true);
    return instance;
}
