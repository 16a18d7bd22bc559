/*
 * Turns a camera's fields and its node's pose into the RenderCamera value, and converts between
 * world points and screen pixels with it. OnEnable and OnDisable keep the engine's camera list
 * current, and main() picks from that list. Both conversions build a fresh RenderCamera on each
 * call, so they follow the node and fields with no cached matrix to refresh.
 */
#include "kiln/render/camera.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/render_components.h"

namespace kiln {

void Camera::describe(TypeBuilder<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("overlay", &Camera::overlay)
        .field("cameraStack", &Camera::cameraStack);
}

void Camera::addToStack(Camera& camera) {
    camera.overlay = true;
    cameraStack.emplace_back(&camera);
}

Camera* Camera::main(const Engine& engine) {
    const RenderComponents* enabled = RenderComponents::find(engine);
    if (!enabled) return nullptr;
    Camera* best = nullptr;
    for (Camera* c : enabled->cameras.items()) {
        if (c->overlay) continue;
        // The strict comparison keeps the camera listed earlier when depths are equal.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

RenderCamera Camera::renderCamera(bool overlayPass) const {
    RenderCamera c;
    const SceneNode& n = node();
    c.position = n.position();
    c.rotation = n.rotation();
    c.fieldOfView = fieldOfView;
    c.nearPlane = nearClipPlane;
    c.farPlane = farClipPlane;
    c.clearColor = backgroundColor;
    // An overlay pass overrides clearFlags, so the picture beneath survives. Otherwise any value
    // but 1 and 2 clears to the colour.
    c.clear = overlayPass       ? ClearMode::DepthOnly
              : clearFlags == 1 ? ClearMode::DepthOnly
              : clearFlags == 2 ? ClearMode::Nothing
                                : ClearMode::Color;
    // Keeps the low 32 bits, so a mask of -1 selects all 32 layers.
    c.layerMask = static_cast<std::uint32_t>(cullingMask & 0xFFFFFFFF);
    return c;
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world, glm::ivec2 screen) const {
    const RenderCamera c = renderCamera();
    const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.0f));
    const glm::vec4 clip = c.projection(size.x / size.y) * c.view() * glm::vec4(world, 1.0f);
    // Keeps the division finite for points in the camera's own plane, where w reaches zero.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Maps -1..1 to pixels: x 0.5 on an 800-wide screen gives 0.75 * 800 = 600. A negative third
    // value means the point is behind the camera.
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y,
            glm::dot(world - c.position, c.forward())};
}

glm::vec3 Camera::screenPointToDirection(glm::vec2 pixel, glm::ivec2 screen) const {
    const RenderCamera c = renderCamera();
    const glm::vec2 size = glm::max(glm::vec2(screen), glm::vec2(1.0f));
    const glm::vec2 ndc = pixel / size * 2.0f - 1.0f;
    const glm::mat4 inverse = glm::inverse(c.projection(size.x / size.y) * c.view());
    // Depth 1 is the far plane; dividing by w below undoes the perspective.
    const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    return glm::normalize(glm::vec3(farPoint) / farPoint.w - c.position);
}

void Camera::OnEnable() {
    RenderComponents::of(engine()).cameras.add(*this);
}

void Camera::OnDisable() {
    RenderComponents::of(engine()).cameras.remove(*this);
}

}  // namespace kiln
