/*
 * Keeps the enabled lights in one list and picks the one that shines for a given engine. OnEnable
 * and OnDisable maintain the list, current() searches it, and directionalLight() turns the chosen
 * component into the plain struct the renderer takes.
 */
#include "kiln/render/light.h"

#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/component_list.h"

namespace kiln {

namespace {
// Shared between engines, and built on the first call, so it does not depend on the order in which
// static objects are initialised.
detail::ComponentList<Light>& lights() {
    static detail::ComponentList<Light> list;
    return list;
}
}  // namespace

void Light::describe(TypeBuilder<Light>& type) {
    type.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("ambientColor", &Light::ambientColor)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

// A snapshot: later changes to the component or its node do not reach the returned struct. The
// alpha of both colours is dropped.
DirectionalLight Light::directionalLight() const {
    DirectionalLight l;
    l.direction = node().forward();
    l.color = glm::vec3(color);
    l.intensity = intensity;
    l.ambient = glm::vec3(ambientColor);
    l.shadows = shadows;
    l.shadowStrength = shadowStrength;
    l.shadowDistance = shadowDistance;
    return l;
}

void Light::OnEnable() {
    lights().add(this);
}

void Light::OnDisable() {
    lights().remove(this);
}

const std::vector<Light*>& Light::enabledLights() {
    return lights().items();
}

const Light* Light::current(const Engine& engine) {
    const auto& enabled = lights().items();
    // Enabling appends, so walking backwards meets the latest light first; those belonging to
    // another engine are passed over.
    for (auto it = enabled.rbegin(); it != enabled.rend(); ++it) {
        if (&(*it)->gameObject().engine() == &engine) return *it;
    }
    return nullptr;
}

}  // namespace kiln
