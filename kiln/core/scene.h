// Scene: a set of root objects loaded from one scene file (or the engine's own scene of objects
// kept across loads). Scenes are loaded and unloaded by name through the Engine.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kiln {

class SceneNode;
class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // True from the end of its load until its unload has finished.
    bool isLoaded() const { return loaded_; }
    // True from the start of its unload until the unload has finished.
    bool isUnloading() const { return unloading_; }
    const std::vector<SceneNode*>& roots() const { return roots_; }
    std::vector<SceneObject*> rootObjects() const;

private:
    friend class Engine;
    friend class SceneNode;
    friend class SceneObject;
    std::string name_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<SceneNode*> roots_;
};

// The progress of a load or unload started by the engine. It finishes on a later frame than the
// one that started it.
struct AsyncOperation {
    float progress = 0.0f;  // 0 to 1
    bool isDone = false;
    bool failed = false;  // the scene file was missing or invalid: nothing was loaded
};

}  // namespace kiln
