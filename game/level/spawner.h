// Spawner: makes a copy of an object every `timeToSpawn` seconds, at a random point within
// `randomRange` metres of itself and with its rotation, and switches the copy on. The object
// copied is usually an inactive prototype kept beside the spawner (an instance of a template
// written with "active": false), so that only the copies take part in the level. Copies are
// placed beside the spawner (under its parent; under the spawner itself when it has none), so
// they belong to its scene and go when the level is unloaded.
//
// It works while the level is played: in a level with a main menu it starts with the run (the
// tap that starts the level), so waiting on the menu makes nothing; with no main menu (a scene of
// its own) it starts at once. What it makes is bounded: at most `maxCopies` are out at once, and
// a copy that falls below `yLimit`, off the track, is switched off and is the next one put back.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

namespace kiln {
class SceneNode;
class SceneObject;
}  // namespace kiln

class Spawner : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Spawner>& type);
    Spawner();

    kiln::Ref<kiln::SceneNode> spawnTemplate;
    // Radius in metres of the sphere around the spawner in which copies appear.
    float randomRange = 0.5f;
    // Seconds between copies; the first comes this long after the run starts.
    float timeToSpawn = 4.0f;
    // Seconds since the latest copy.
    float timer = 0.0f;
    // The most copies out at once; with that many the spawner waits for one to be collected,
    // destroyed or to fall off the track.
    int maxCopies = 10;
    // The world height below which a copy has fallen off the track.
    float yLimit = -100.0f;

    void Start() override;
    // One copy at most per frame, however long the frame: a stall does not unleash a crowd.
    void Update() override;

private:
    void OnGameStarted();
    // Switches off the copies that have fallen off the track, for the next copy to reuse.
    void TakeBackFallenCopies();
    void MakeCopy();

    bool m_isRunning = false;
    // The copies out or taken back, in the order made; those destroyed are dropped.
    std::vector<kiln::Ref<kiln::SceneObject>> m_copies;
    kiln::Subscriptions m_subscriptions;
};
