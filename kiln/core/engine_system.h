// The seam through which physics, rendering and the other engine services join the frame.
// The engine calls every registered system at fixed points of its frame, in registration order.
#pragma once

namespace kiln {

class SceneObject;
class Component;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Step 2 of the frame, once per fixed step, after every FixedUpdate: advance by `dt` seconds.
    virtual void simulate(float dt) { (void)dt; }
    // Right after simulate: hand out the contacts that step produced to components.
    virtual void dispatchContacts() {}
    // Step 7, before any rendering: the virtual-camera brain places the cameras here.
    virtual void beforeRender() {}
    // Step 7: draw the world.
    virtual void render() {}
    // Step 7, after every system's render: draw what goes over the world (the UI).
    virtual void renderOverlay() {}
    // An object became inactive in the hierarchy, was destroyed, or changed layer: drop or
    // refresh whatever the system keeps for it. Called before its memory goes away.
    virtual void objectDeactivated(SceneObject& object) { (void)object; }
    virtual void objectLayerChanged(SceneObject& object) { (void)object; }
    // The platform is short of memory: drop what can be built again on demand (caches nobody
    // holds). Returns how many things were dropped.
    virtual int releaseMemory() { return 0; }
};

}  // namespace kiln
