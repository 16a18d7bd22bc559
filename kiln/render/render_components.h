// RenderComponents: the enabled render components of one engine — cameras, lights, mesh renderers
// and particle systems — kept by their OnEnable and OnDisable (the engine calls OnDisable before
// any component dies, also at teardown), so that drawing never searches the scene for them. It is
// an engine system with no part in the frame, made on first use; it lives as long as its engine.
#pragma once

#include <algorithm>
#include <vector>

#include "kiln/core/engine_system.h"

namespace kiln {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderComponents : public EngineSystem {
public:
    // The engine's lists, made on first use.
    static RenderComponents& of(Engine& engine);
    // The same, or nullptr while no render component has been enabled in `engine`.
    static const RenderComponents* find(const Engine& engine);

    // In the order they were enabled.
    template <class T>
    class List {
    public:
        void add(T& item) {
            if (std::find(items_.begin(), items_.end(), &item) == items_.end()) {
                items_.push_back(&item);
            }
        }
        void remove(T& item) { std::erase(items_, &item); }
        const std::vector<T*>& items() const { return items_; }

    private:
        std::vector<T*> items_;
    };

    List<Camera> cameras;
    List<Light> lights;
    List<MeshRenderer> renderers;
    List<ParticleSystem> particleSystems;
};

}  // namespace kiln
