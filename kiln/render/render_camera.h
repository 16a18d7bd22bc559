// What a camera needs for one draw: where it is, its lens, what it clears to and which layers it
// sees. Axes follow the engine: the camera looks along its local +z with +y up and +x right.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kiln {

// Color clears colour and depth (a base camera); DepthOnly keeps the picture below and clears
// depth (an overlay camera drawn on top); Nothing clears neither.
enum class ClearMode { Color, DepthOnly, Nothing };

struct RenderCamera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;     // metres
    float farPlane = 1000.0f;   // metres
    ClearMode clear = ClearMode::Color;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // One bit per layer index; an item is drawn when its layer bit is in the mask.
    std::uint32_t layerMask = 0xFFFFFFFFu;

    glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    // World to camera space (x right, y up, z forward).
    glm::mat4 view() const;
    // Camera space to GL clip space for a viewport of `aspect` = width / height.
    glm::mat4 projection(float aspect) const;
};

}  // namespace kiln
