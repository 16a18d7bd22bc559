// Scene loading and unloading: additive, asynchronous, by name. Step 8 of the frame advances
// each operation by one stage, so every operation finishes on a later frame than it started.
#include <algorithm>
#include <string>

#include "kiln/base/assert.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/engine_internal.h"
#include "kiln/core/scene_file.h"

namespace kiln {

// Scenes come in by two paths that meet in addLoadedScene: loadScene reads and places one at once,
// while the async calls queue a SceneOperation that advanceSceneOperations moves forward stage by
// stage. The caller shares the AsyncOperation with the queue and watches progress, failed and
// isDone on it. Lookups go by name through findScene, where the loaded_ and unloading_ flags
// decide whether a scene still counts. Unloading destroys objects one pass before the Scene itself
// is erased.
std::vector<SceneObject*> Scene::rootObjects() const {
    std::vector<SceneObject*> objects;
    for (SceneNode* root : roots_) objects.push_back(&root->object());
    return objects;
}

// Returns the first match in scenes_ order, so if the same name was loaded twice the earlier scene
// hides the later one until it starts unloading and includeUnloading is false.
Scene* Engine::findScene(std::string_view name, bool includeUnloading) const {
    for (const auto& scene : scenes_) {
        if (scene->name_ == name && scene->loaded_ && (includeUnloading || !scene->unloading_)) {
            return scene.get();
        }
    }
    return nullptr;
}

Scene* Engine::getSceneByName(std::string_view name) const {
    return findScene(name, true);
}

// Scenes being unloaded stay in this list until their last stage clears loaded_; the persistent
// scene is left out.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) {
        if (scene->loaded_ && scene.get() != persistentScene_) loaded.push_back(scene.get());
    }
    return loaded;
}

bool Engine::setActiveScene(std::string_view name) {
    Scene* scene = findScene(name, false);
    if (!scene || scene == persistentScene_) {
        log::error("Cannot make scene '" + std::string(name) + "' active: it is not loaded");
        return false;
    }
    activeScene_ = scene;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(std::string_view name) {
    onEngineThread("Engine::loadSceneAsync");
    auto op = std::make_unique<SceneOperation>();
    op->kind = SceneOperation::Kind::Load;
    // Copies the text, because the caller's string_view need not outlive this call. The name isn't
    // checked here: a scene that can't be read shows up later as failed on the operation.
    op->name = name;
    op->operation = std::make_shared<AsyncOperation>();
    auto operation = op->operation;
    sceneOperations_.push_back(std::move(op));
    return operation;
}

std::shared_ptr<AsyncOperation> Engine::unloadSceneAsync(std::string_view name) {
    onEngineThread("Engine::unloadSceneAsync");
    Scene* scene = findScene(name, false);
    if (!scene || scene == persistentScene_) {
        log::error("Cannot unload scene '" + std::string(name) + "': it is not loaded");
        return nullptr;
    }
    // Set at once rather than at the first stage, so a second unload request or setActiveScene no
    // longer finds the scene. That keeps two operations from owning the same Scene pointer.
    scene->unloading_ = true;
    auto op = std::make_unique<SceneOperation>();
    op->kind = SceneOperation::Kind::Unload;
    op->name = name;
    op->scene = scene;
    op->operation = std::make_shared<AsyncOperation>();
    auto operation = op->operation;
    sceneOperations_.push_back(std::move(op));
    return operation;
}

Scene& Engine::addLoadedScene(std::string name, const std::vector<SceneObject*>& roots) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    Scene& scene = *scenes_.back();
    scene.loaded_ = true;
    // The first scene loaded takes over from the empty scene the engine starts with.
    if (activeScene_->name_ == "Untitled" && activeScene_->roots_.empty()) activeScene_ = &scene;
    // All roots get their scene and are listed in it before hierarchyChanged runs for the first of
    // them, so whatever that call reaches sees the complete set of roots.
    for (SceneObject* root : roots) root->scene_ = &scene;
    for (SceneObject* root : roots) scene.roots_.push_back(&root->node_);
    for (SceneObject* root : roots) hierarchyChanged(*root, &scene);
    return scene;
}

bool Engine::loadScene(std::string_view name) {
    if (!onEngineThread("Engine::loadScene")) return false;
    // Building happens immediately here, unlike loadSceneAsync, so the call is refused while a
    // frame is running.
    if (!KILN_ASSERT(!inFrame_, "loadScene('" + std::string(name) +
                                    "') was called inside a frame, where it would build the "
                                    "scene under the running callbacks: use loadSceneAsync")) {
        return false;
    }
    SceneFileReader reader(*this);
    auto roots = reader.readScene(name);
    if (!roots) {
        ++failedSceneLoads_;
        return false;
    }
    addLoadedScene(std::string(name), *roots);
    return true;
}

void Engine::unloadNow(Scene& scene) {
    // Iterates over a copy, so the loop stays valid if destroying a root changes roots_.
    const std::vector<SceneNode*> roots = scene.roots_;
    for (SceneNode* root : roots) destroyNow(root->object());
}

void Engine::advanceSceneOperations() {
    // Operations started during this pass wait for the next frame.
    std::vector<SceneOperation*> current;
    // The raw pointers stay good if sceneOperations_ grows during the pass, since the vector holds
    // unique_ptrs and finished entries are erased after the loop.
    for (auto& operation : sceneOperations_) current.push_back(operation.get());
    for (SceneOperation* op : current) {
        if (op->kind == SceneOperation::Kind::Load) {
            // A load reads its objects at stage 0 (progress 0.9) and places them on the next pass
            // (1.0). A failed read sets isDone straight away, so that operation leaves the queue
            // in the same pass.
            if (op->stage == 0) {
                SceneFileReader reader(*this);
                auto roots = reader.readScene(op->name);
                if (!roots) {
                    ++failedSceneLoads_;
                    op->operation->failed = true;
                    op->operation->isDone = true;
                    op->operation->progress = 1.0f;
                } else {
                    op->built = std::move(*roots);
                    op->operation->progress = 0.9f;
                }
            } else {
                addLoadedScene(op->name, op->built);
                op->built.clear();
                op->operation->progress = 1.0f;
                op->operation->isDone = true;
            }
        } else {
            if (op->stage == 0) {
                unloadNow(*op->scene);
                op->operation->progress = 0.9f;
            } else {
                Scene* scene = op->scene;
                unloadNow(*scene);  // objects moved into it since the first stage
                // Must precede loadedScenes() below, which would otherwise list this scene as a
                // candidate.
                scene->loaded_ = false;
                if (activeScene_ == scene) {
                    const std::vector<Scene*> loaded = loadedScenes();
                    activeScene_ = nullptr;
                    // The successor may itself be unloading. If A and B are both at their last
                    // stage and A hands over to B, B's own operation then passes the role on, so
                    // the active scene doesn't end up on an erased one.
                    for (Scene* other : loaded) {
                        if (other != scene) {
                            activeScene_ = other;
                            break;
                        }
                    }
                    if (!activeScene_) {
                        // activeScene_ must not stay null: addLoadedScene dereferences it. This
                        // empty scene hands over to the next one loaded, just like the first.
                        scenes_.push_back(std::make_unique<Scene>("Untitled"));
                        activeScene_ = scenes_.back().get();
                        activeScene_->loaded_ = true;
                    }
                }
                op->operation->progress = 1.0f;
                op->operation->isDone = true;
            }
        }
        ++op->stage;
    }
    // Scenes are erased after the loop because operations and activeScene_ use their pointers
    // during it.
    std::erase_if(sceneOperations_, [this](const auto& op) {
        if (!op->operation->isDone) return false;
        if (op->kind == SceneOperation::Kind::Unload) {
            Scene* gone = op->scene;
            // The scene's objects were destroyed a frame ago; their memory is freed by now.
            std::erase_if(scenes_, [gone](const auto& scene) { return scene.get() == gone; });
        }
        return true;
    });
}

}  // namespace kiln
