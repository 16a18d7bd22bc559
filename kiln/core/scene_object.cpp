/*
 * Carries changes of a scene object beyond its own fields: layer changes go to the engine's
 * systems, active changes and new components to the engine, and a whole tree can move to the
 * persistent scene. Setting a layer or active flag to its present value notifies nobody.
 */
#include "kiln/core/scene_object.h"

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene.h"

namespace kiln {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), node_(*this) {
    setInstanceId(engine.newInstanceId());
}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const {
    std::string result = name_;
    for (const SceneNode* at = node_.parent(); at; at = at->parent()) {
        result = at->object().name() + "/" + result;
    }
    return result;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::error("Layer " + std::to_string(layer) + " for '" + path() + "' is not 0 to 31");
        return;
    }
    if (layer == layer_) return;
    layer_ = layer;
    auto& systems = engine_->systems_;
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->objectLayerChanged(*this);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is stored even when the object is no longer alive; only the refresh is skipped.
    if (alive()) engine_->refreshActive(*this);
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> live;
    for (const auto& component : components_) {
        if (component->alive()) live.push_back(component.get());
    }
    return live;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Owner and id are set before componentAttached receives the component.
    added.object_ = this;
    added.setInstanceId(engine_->newInstanceId());
    components_.push_back(std::move(component));
    engine_->componentAttached(added);
    return added;
}

void SceneObject::keepAcrossSceneLoads() {
    SceneObject& root = node_.root().object();
    Scene& persistent = engine_->persistentScene();
    if (root.scene_ == &persistent || !root.scene_) return;
    // Must run before scene_ changes: detach finds the root list through scene_, and would
    // otherwise leave this node in the old scene's list.
    root.node_.detach();
    root.scene_ = &persistent;
    persistent.roots_.push_back(&root.node_);
    engine_->setSceneOfTree(root, &persistent);
}

}  // namespace kiln
