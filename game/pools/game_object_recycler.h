// GameObjectRecycler: keeps, for every object template, the idle instances of that template, so
// that short-lived objects (effects above all) are handed out again instead of being made anew.
// A handed-out instance belongs to whoever asked until it is given back with Acquire; an idle
// one is inactive and hangs under the recycler's node, which lives across level loads.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "kiln/core/mono_singleton.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class SceneObject;
}  // namespace kiln

namespace Vantorel {

class GameObjectRecycler : public kiln::MonoSingleton<GameObjectRecycler> {
public:
    static void describe(kiln::TypeBuilder<GameObjectRecycler>& type);

    void Init() override;

    // An instance of `prefab`, active: an idle one if there is one (still under the recycler's
    // node; the caller places it), otherwise a new copy at the top level of the active scene.
    kiln::SceneObject& Release(const kiln::SceneObject& prefab);
    // Takes an instance made by Release back: inactive, under the recycler's node with its local
    // pose kept. Anything the recycler did not make is refused with a warning and left alone.
    void Acquire(kiln::SceneObject& instance);
    // Idle instances of `prefab`; 0 for a template never used.
    int InstanceCount(const kiln::SceneObject& prefab) const;

    // Short of memory: every idle instance is destroyed (the next Release makes a new copy).
    // Instances handed out are left alone. Returns how many were destroyed.
    int OnLowMemory() override;

private:
    // Idle instances of one template by instance id, so a double take-back keeps one entry.
    using IdleSet = std::unordered_map<std::uint32_t, kiln::Ref<kiln::SceneObject>>;

    // Template id -> its idle instances.
    std::unordered_map<std::uint32_t, IdleSet> _masterContainer;
    // Id of every instance made here -> its template's id.
    std::unordered_map<std::uint32_t, std::uint32_t> _instanceToContainerLookup;
};

}  // namespace Vantorel
