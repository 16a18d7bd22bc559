// Light: the scene's directional light, shining along its object's node +z. With several lights
// enabled the one enabled last is used, so a level scene's own sun outshines the main scene's
// while the level is loaded, and the main scene's shines again once the level is gone.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/render/directional_light.h"

namespace kiln {

class Engine;
template <class C>
class TypeBuilder;

class Light final : public Component {
public:
    // Scene fields: "color", "intensity", "ambientColor", "shadows", "shadowStrength",
    // "shadowDistance".
    static void describe(TypeBuilder<Light>& type);

    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    glm::vec4 ambientColor{0.32f, 0.34f, 0.40f, 1.0f};
    bool shadows = true;
    float shadowStrength = 0.75f;
    float shadowDistance = 40.0f;

    // The light as the renderer takes it.
    DirectionalLight directionalLight() const;

    void OnEnable() override;
    void OnDisable() override;

    // The light that shines on `engine`'s scenes: its enabled light enabled last; null if none.
    static const Light* current(const Engine& engine);
};

}  // namespace kiln
