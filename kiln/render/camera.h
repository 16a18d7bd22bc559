// Camera: renders the scene from its object's node (looking along the node's +z). Base cameras
// draw in order of depth; each then draws the overlay cameras of its stack on top of its own
// picture, in stack order. Overlay cameras outside every stack draw nothing.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/render/render_camera.h"

namespace kiln {

template <class C>
class TypeBuilder;

class Camera final : public Component {
public:
    // Scene fields: "fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor",
    // "clearFlags" (0 colour, 1 depth only, 2 nothing), "cullingMask" (layer bits),
    // "depth", "overlay", "cameraStack".
    static void describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int clearFlags = 0;
    std::int64_t cullingMask = 0xFFFFFFFF;
    float depth = 0.0f;
    bool overlay = false;
    std::vector<Ref<Camera>> cameraStack;

    // Appends `camera` to the stack drawn on top of this camera (it becomes an overlay).
    void addToStack(Camera& camera);

    // The base camera of lowest depth on an active object of `engine`, or nullptr.
    static Camera* main(const Engine& engine);

    // This camera's view as the renderer takes it; `overlayPass` clears depth only.
    RenderCamera renderCamera(bool overlayPass = false) const;
    // A world point in screen pixels (origin bottom-left) and its distance along the view.
    glm::vec3 worldToScreenPoint(glm::vec3 world, glm::ivec2 screen) const;
    // The world direction through a screen pixel, from the camera's position.
    glm::vec3 screenPointToDirection(glm::vec2 pixel, glm::ivec2 screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kiln
