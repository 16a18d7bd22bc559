/*
 * Chooses the material a renderer draws with and keeps the list of enabled renderers. A renderer's
 * own material takes precedence over the shared one until the shared one is replaced. Enabling and
 * disabling maintain the list, and the stored visibility flag turns repeated sightings into one
 * event.
 */
#include "kiln/render/mesh_renderer.h"

#include "kiln/core/type_registry.h"
#include "kiln/render/component_list.h"
#include "kiln/render/render_fields.h"

namespace kiln {

namespace {
detail::ComponentList<MeshRenderer>& renderers() {
    static detail::ComponentList<MeshRenderer> list;
    return list;
}
}  // namespace

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.field("mesh", &MeshRenderer::mesh_)
        .field("material", &MeshRenderer::sharedMaterial_)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("color", &MeshRenderer::color);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    instance_.reset();
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!instance_ && sharedMaterial_) instance_ = sharedMaterial_->instantiate();
    return instance_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    // Null drops the own material: drawing falls back to the shared one, and material() would copy
    // that afresh.
    instance_ = std::move(material);
}

const Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial_.get();
}

void MeshRenderer::OnEnable() {
    renderers().add(this);
}

void MeshRenderer::OnDisable() {
    renderers().remove(this);
    // Without this, the first sighting after switching back on would not count as becoming
    // visible.
    visible_ = false;
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return renderers().items();
}

bool MeshRenderer::updateVisibility(bool seen) {
    const bool became = seen && !visible_;
    visible_ = seen;
    return became;
}

}  // namespace kiln
