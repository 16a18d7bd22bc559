/*
 * Turns the enabled components of an engine into one draw list per frame and has it drawn for each
 * base camera, followed by that camera's overlays. The same walk tests the listed meshes against
 * the cameras' views, and the result is passed to the renderers once drawing is over. The list,
 * the renderers behind it and their seen flags share one index, so they have to be filled together
 * and in the same order.
 */
#include "kiln/render/render_system.h"

#include <algorithm>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"
#include "kiln/render/frustum.h"
#include "kiln/render/light.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/particle_system.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/render_components.h"

namespace kiln {

void registerRenderTypes() {
    auto& registry = TypeRegistry::global();
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Camera>("Camera");
    registry.add<Light>("Light");
    registry.add<ParticleSystem>("ParticleSystem");
}

RenderSystem::RenderSystem(Engine& engine, Renderer* renderer, glm::ivec2 screenSize)
    : engine_(engine), renderer_(renderer), screenSize_(glm::max(screenSize, glm::ivec2(1))) {
    registerRenderTypes();
}

RenderSystem::~RenderSystem() = default;

// Made on first use and then kept, so that particle systems without a material share one address
// and can be drawn together.
const Material& RenderSystem::plainParticleMaterial() {
    if (!plainParticles_) {
        plainParticles_ = std::make_unique<Material>(RenderAssets::of(engine_).shader("Particle"),
                                                     "Default-Particle");
    }
    return *plainParticles_;
}

void RenderSystem::render() {
    // Cleared before the early return, so that a frame without a walk leaves an empty list and not
    // the last one.
    list_.clear();
    drawn_.clear();
    if (!renderer_ && !walkWithoutRenderer_) return;
    const RenderComponents& enabled = RenderComponents::of(engine_);
    for (MeshRenderer* r : enabled.renderers.items()) {
        const Material* material = r->drawnMaterial();
        if (!r->mesh() || !material) {
            // Keeps the renderer's visible state up to date although it gets no place in the list.
            r->updateVisibility(false);  // nothing to see
            continue;
        }
        const SceneObject& object = r->gameObject();
        // The mask keeps the shift below 32, where it is defined: layer 3 gives bit 8, and layer
        // 33 would wrap to layer 1.
        list_.add(*r->mesh(), *material, object.node().localToWorld(), 1u << (object.layer() & 31),
                  r->castShadows, r->color);
        drawn_.push_back(r);
    }
    for (ParticleSystem* p : enabled.particleSystems.items()) {
        if (p->emitter().particles().empty()) continue;
        const Material& material = p->material ? *p->material : plainParticleMaterial();
        list_.addParticles(p->emitter(), material, 1u << (p->gameObject().layer() & 31));
    }

    std::vector<const Camera*> bases;
    for (const Camera* c : enabled.cameras.items()) {
        if (!c->overlay) bases.push_back(c);
    }
    // Lower depth draws first, so higher ones land on top. The stable sort keeps cameras of equal
    // depth in the order they were enabled.
    std::stable_sort(bases.begin(), bases.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const Light* light = Light::current(engine_);
    const DirectionalLight directional = light ? light->directionalLight() : DirectionalLight{};

    if (renderer_) renderer_->beginFrame(screenSize_);
    camerasDrawn_ = static_cast<int>(bases.size());
    if (bases.empty()) {
        if (!warnedNoCamera_) {
            log::warning("render: no enabled camera; nothing is drawn");
            warnedNoCamera_ = true;
        }
        // A default camera with an empty list still clears the screen, so no old picture stays on
        // it.
        if (renderer_) renderer_->render(RenderCamera{}, DrawList{}, nullptr);
    }

    // Both sides are at least 1, by the clamp in the constructor and in setScreenSize, so this
    // cannot divide by zero.
    const float aspect = static_cast<float>(screenSize_.x) / static_cast<float>(screenSize_.y);
    seen_.assign(drawn_.size(), 0);
    // Adds to the flags and does not reset them: a mesh counts as seen if one camera of the frame
    // sees it. Those already seen are skipped.
    auto markVisible = [&](const RenderCamera& view) {
        const Frustum frustum(view.projection(aspect) * view.view());
        const auto& items = list_.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (seen_[i] || !(items[i].layerBit & view.layerMask)) continue;
            glm::vec3 centre;
            float radius;
            Frustum::worldSphere(items[i].mesh->bounds(), items[i].world, centre, radius);
            if (frustum.intersectsSphere(centre, radius)) seen_[i] = 1;
        }
    };
    for (std::size_t b = 0; b < bases.size(); ++b) {
        const RenderCamera view = bases[b]->renderCamera();
        markVisible(view);
        if (renderer_) {
            // One shadow map per frame, fitted to the first camera.
            if (b == 0 && light) renderer_->renderShadows(view, list_, directional);
            renderer_->render(view, list_, light ? &directional : nullptr);
        }
        for (const Ref<Camera>& entry : bases[b]->cameraStack) {
            const Camera* overlay = entry.get();
            // The stack may name cameras that are gone or switched off; these are passed over.
            if (!overlay || !overlay->isActiveAndEnabled()) continue;
            const RenderCamera overlayView = overlay->renderCamera(true);
            markVisible(overlayView);
            if (renderer_) renderer_->render(overlayView, list_, light ? &directional : nullptr);
        }
    }

    // Notify after drawing: a component may switch renderers off or destroy objects here.
    std::vector<Ref<MeshRenderer>> becameVisible;
    // Each state is updated before the first handler runs, and Ref is used because a handler may
    // destroy a renderer that is still waiting for its turn; get() is checked again for that.
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        if (drawn_[i]->updateVisibility(seen_[i] != 0)) becameVisible.emplace_back(drawn_[i]);
    }
    for (const Ref<MeshRenderer>& ref : becameVisible) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        for (Component* c : r->gameObject().components()) {
            if (c->isActiveAndEnabled()) {
                engine_.dispatch(*c, "OnBecameVisible", [c] { c->OnBecameVisible(); });
            }
        }
    }
}

}  // namespace kiln
