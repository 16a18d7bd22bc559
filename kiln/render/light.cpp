/*
 * Copies a light component into the DirectionalLight value and picks which enabled light counts.
 * OnEnable and OnDisable maintain the engine's list, and current() reads its last entry. The value
 * is a snapshot, so later changes to the fields or node need another directionalLight() call.
 */
#include "kiln/render/light.h"

#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/render_components.h"

namespace kiln {

void Light::describe(TypeBuilder<Light>& type) {
    type.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

DirectionalLight Light::directionalLight() const {
    DirectionalLight l;
    l.direction = node().forward();
    // Alpha is dropped here and for the ambient colour.
    l.color = glm::vec3(color);
    l.intensity = intensity;
    l.ambient = glm::vec3(ambientColor);
    l.shadows = shadows;
    l.shadowStrength = shadowStrength;
    l.shadowDistance = shadowDistance;
    return l;
}

void Light::OnEnable() {
    RenderComponents::of(engine()).lights.add(*this);
}

void Light::OnDisable() {
    RenderComponents::of(engine()).lights.remove(*this);
}

const Light* Light::current(const Engine& engine) {
    const RenderComponents* enabled = RenderComponents::find(engine);
    // The empty check must come first, as back() needs an element.
    if (!enabled || enabled->lights.items().empty()) return nullptr;
    return enabled->lights.items().back();
}

}  // namespace kiln
