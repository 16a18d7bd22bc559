/*
 * Holds a mesh renderer's shared material and its optional own instance, and registers the
 * component while it is enabled. The instance wins in drawnMaterial() whenever there is one.
 */
#include "kiln/render/mesh_renderer.h"

#include "kiln/core/type_registry.h"
#include "kiln/render/render_components.h"
#include "kiln/render/render_fields.h"

namespace kiln {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.field("mesh", &MeshRenderer::mesh_)
        .field("material", &MeshRenderer::sharedMaterial_)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("color", &MeshRenderer::color);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Without this an earlier instance would go on hiding the new shared material.
    instance_.reset();
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    // Copied on first request only; with neither material set the result is null.
    if (!instance_ && sharedMaterial_) instance_ = sharedMaterial_->instantiate();
    return instance_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    // Null brings the shared material back into use.
    instance_ = std::move(material);
}

const Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial_.get();
}

void MeshRenderer::OnEnable() {
    RenderComponents::of(engine()).renderers.add(*this);
}

void MeshRenderer::OnDisable() {
    RenderComponents::of(engine()).renderers.remove(*this);
    visible_ = false;
}

bool MeshRenderer::updateVisibility(bool seen) {
    // True only on the change from unseen to seen: calls with false, true, true return false,
    // true, false.
    const bool became = seen && !visible_;
    visible_ = seen;
    return became;
}

}  // namespace kiln
