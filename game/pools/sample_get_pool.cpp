/*
 * Polls the mouse each frame and holds at most one pooled object in `test`, which decides whether
 * a click takes or returns.
 */
#include "game/pools/sample_get_pool.h"

#include "game/pools/object_pool_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

void SampleGetPool::describe(kiln::TypeBuilder<SampleGetPool>& type) {
    type.field("bulletPool", &SampleGetPool::bulletPool);
}

void SampleGetPool::Update() {
    const kiln::Input& input = engine().input();
    if (input.getMouseButtonDown(0) && !test) {
        // With no idle object `test` stays empty, so the next click tries again.
        test = bulletPool->GiveGameObject();
        if (test) test->node().setParent(&node());
    }
    if (input.getMouseButtonDown(1) && test) {
        bulletPool->ReturnObject(*test);
        test = nullptr;
    }
}
