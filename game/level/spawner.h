// Spawner: makes a copy of an object every `timeToSpawn` seconds, at a random point within
// `randomRange` metres of itself and with its rotation, and switches the copy on. The object
// copied is usually an inactive prototype kept beside the spawner (an instance of a template
// written with "active": false), so that only the copies take part in the level. Copies are
// placed beside the spawner (under its parent; under the spawner itself when it has none), so
// they belong to its scene and go when the level is unloaded.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class SceneNode;
}  // namespace kiln

class Spawner : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Spawner>& type);

    kiln::Ref<kiln::SceneNode> spawnTemplate;
    // Radius in metres of the sphere around the spawner in which copies appear.
    float randomRange = 0.5f;
    // Seconds between copies; the first comes this long after the spawner starts.
    float timeToSpawn = 4.0f;
    // Seconds since the latest copy.
    float timer = 0.0f;

    // One copy at most per frame, however long the frame: a stall does not unleash a crowd.
    void Update() override;
};
