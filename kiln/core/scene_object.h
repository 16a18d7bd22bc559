// SceneObject: a named thing in a scene, with a layer, an active flag, one scene node and its
// components. Objects are created and destroyed through the Engine.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/object.h"
#include "kiln/core/scene_node.h"

namespace kiln {

class Scene;
class Engine;

class SceneObject : public Object {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Leaf", for log lines.
    std::string path() const;

    int layer() const { return layer_; }
    // Takes effect for physics from the next step on.
    void setLayer(int layer);

    // The own flag, and whether the object and all its ancestors are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    SceneNode& node() { return node_; }
    const SceneNode& node() const { return node_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }

    // Adds a component of class T. On an object active in the hierarchy it is created at once
    // (Awake, then OnEnable); otherwise when the object first becomes active.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component));
        return added;
    }
    Component& addComponent(std::unique_ptr<Component> component) {
        return attach(std::move(component));
    }

    // The first live component of class T (enabled or not), or nullptr.
    template <class T>
    T* getComponent() const {
        for (const auto& component : components_) {
            if (!component->alive()) continue;
            if (auto* found = dynamic_cast<T*>(component.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_) {
            if (!component->alive()) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        return found;
    }
    // Searches this object, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const SceneObject& object) {
            found = object.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        visit(includeInactive, [&](const SceneObject& object) {
            for (T* match : object.getComponents<T>()) found.push_back(match);
            return true;
        });
        return found;
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneNode* at = &node_; at; at = at->parent()) {
            if (T* found = at->object().getComponent<T>()) return found;
        }
        return nullptr;
    }

    // Every component, live ones only.
    std::vector<Component*> components() const;

    // Marks the object (its root, for a child) to survive the loading and unloading of scenes.
    void keepAcrossSceneLoads();

private:
    friend class Engine;
    friend class SceneFileReader;
    friend class SceneNode;

    Component& attach(std::unique_ptr<Component> component);
    // Depth-first over this object and its descendants while `visitor` returns true.
    template <class F>
    bool visit(bool includeInactive, F&& visitor) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visitor(*this)) return false;
        for (const SceneNode* child : node_.children()) {
            if (!child->object().visit(includeInactive, visitor)) return false;
        }
        return true;
    }

    Engine* engine_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the engine once the object is placed in a scene
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    SceneNode node_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace kiln
