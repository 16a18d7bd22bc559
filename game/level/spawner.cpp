#include "game/level/spawner.h"

#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

void Spawner::describe(kiln::TypeBuilder<Spawner>& type) {
    type.field("spawnTemplate", &Spawner::spawnTemplate)
        .field("randomRange", &Spawner::randomRange)
        .field("timeToSpawn", &Spawner::timeToSpawn)
        .field("timer", &Spawner::timer);
}

void Spawner::Update() {
    timer += engine().time().deltaTime;
    if (timer < timeToSpawn) return;
    timer = 0.0f;
    kiln::Engine& engine = gameObject().engine();
    const glm::vec3 at = node().position() + engine.random().insideUnitSphere() * randomRange;
    // Beside the spawner, in its level's scene: a copy left at the scene root would land in the
    // active scene (the main one), outlive the level and wait there, collectable, in the next.
    kiln::SceneNode* home = node().parent() ? node().parent() : &node();
    kiln::SceneObject& copy =
        engine.instantiate(spawnTemplate->object(), at, node().rotation(), home);
    copy.setActive(true);
}
