// Component: a piece of behaviour attached to a scene object. The engine calls its lifecycle
// methods in this order (see Engine for the frame):
//   Awake      once, when its object first becomes active in the hierarchy (at once for an
//              object that already is);
//   OnEnable   whenever it becomes enabled and active; OnDisable when it stops being so, and
//              just before it is destroyed;
//   Start      once, before its first Update;
//   FixedUpdate every physics step, Update and LateUpdate every frame;
//   OnDestroy  last.
// Every callback runs inside the engine's dispatcher: an error in it (an empty Ref, an index out
// of range) ends that callback with one log line, and nothing else.
#pragma once

#include <string>
#include <string_view>

#include "kiln/core/object.h"
#include "kiln/core/ref.h"
#include "kiln/core/task.h"

namespace kiln {

class Engine;
class SceneObject;
class SceneNode;
class Collider;
struct Collision;
class Subscriptions;
struct TypeInfo;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *object_; }
    SceneNode& node() const;
    // The engine this component's object lives in.
    Engine& engine() const;
    // The registered type of this component (nullptr for an unregistered class).
    const TypeInfo* typeInfo() const;
    std::string typeName() const;

    // The component's own switch. A disabled component gets no Update and no OnEnable.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // Timed calls of this component's methods registered as callable by name. Dropped when the
    // component is destroyed, not when it is disabled. An unknown name logs an error.
    void invoke(std::string_view method, float delaySeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // Resumable tasks owned by this component. The first step runs inside StartTask; later
    // steps resume in later frames. Tasks stop when the object becomes inactive or is destroyed.
    TaskId startTask(Task task) { return startTask({}, std::move(task)); }
    TaskId startTask(std::string name, Task task);
    void stopTask(std::string_view name);  // every running task of that name
    void stopTask(TaskId id);
    void stopAllTasks();
    bool isTaskRunning(std::string_view name) const;

    // Lifecycle callbacks, all optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The platform is short of memory: drop what can be made again (idle pooled objects, caches).
    // Returns how many things were dropped.
    virtual int OnLowMemory() { return 0; }
    // Contacts, delivered after the physics step that produced them.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    // A renderer of this object was drawn for the first time.
    virtual void OnBecameVisible() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneFileReader;
    friend class Subscriptions;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not run since
    bool destroyPending_ = false;
    Subscriptions* subscriptions_ = nullptr;  // connected around OnEnable and OnDisable
};

namespace detail {
// Adds the component's identity to an error line: "Type on 'Object'".
std::string describe(const Component& component);
}  // namespace detail

}  // namespace kiln
