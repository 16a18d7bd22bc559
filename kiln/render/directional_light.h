// The scene's one directional light, with its ambient term and shadow settings.
#pragma once

#include <glm/vec3.hpp>

namespace kiln {

struct DirectionalLight {
    // The way the light travels (from the light towards the scene); need not be normalised.
    glm::vec3 direction{0.3f, -1.0f, 0.45f};
    glm::vec3 color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.32f, 0.34f, 0.40f};
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: full shadow
    float shadowDistance = 40.0f;  // metres in front of the camera that receive shadows
};

}  // namespace kiln
