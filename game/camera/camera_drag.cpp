/*
 * Widens the camera's view once on request, then lets the player pan with a finger or the mouse
 * and zoom with the wheel. Input is ignored until the ZoomOut task has finished and set
 * m_isEnabled. Both input paths share lastPanPosition, the point from which PanCamera measures the
 * next movement.
 */
#include "game/camera/camera_drag.h"

#include <algorithm>

#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"

void CameraDrag::describe(kiln::TypeBuilder<CameraDrag>& type) {
    type.field("cam", &CameraDrag::cam).method("ZoomOut", &CameraDrag::StartZoomOut);
}

void CameraDrag::Awake() {
    if (!cam) cam = gameObject().getComponent<kiln::Camera>();
    if (cam) m_initialFov = cam->fieldOfView;
}

void CameraDrag::StartZoomOut() {
    startTask("ZoomOut", ZoomOut());
}

kiln::Task CameraDrag::ZoomOut() {
    // Starts from the angle read in Awake and adds 10 degrees at 10 per second, so 60 becomes 70
    // in about one second.
    float fov = m_initialFov;
    const float target = fov + 10.0f;
    while (fov < target) {
        fov += engine().time().deltaTime * 10.0f;
        cam->fieldOfView = fov;
        co_await kiln::NextFrame{};
    }
    // The last step can overshoot, say to 70.1, so the exact target is written here.
    cam->fieldOfView = target;
    m_isEnabled = true;
}

void CameraDrag::Update() {
    if (!m_isEnabled) return;
    // Fingers on the screen take over from the mouse, which the first finger also drives.
    if (engine().input().touchCount() > 0) {
        HandleTouch();
    } else {
        HandleMouse();
    }
}

void CameraDrag::HandleTouch() {
    const kiln::Input& input = engine().input();
    // With two or more fingers down nothing pans. A second finger left alone afterwards is ignored
    // too, since its id was never recorded.
    if (input.touchCount() != 1) return;
    const kiln::Touch& touch = input.getTouch(0);
    if (touch.phase == kiln::TouchPhase::Began) {
        lastPanPosition = glm::vec3(touch.position, 0.0f);
        panFingerId = touch.fingerId;
    } else if (touch.phase == kiln::TouchPhase::Moved && touch.fingerId == panFingerId) {
        PanCamera(touch.position);
    }
}

void CameraDrag::HandleMouse() {
    const kiln::Input& input = engine().input();
    if (input.getMouseButtonDown(0)) {
        lastPanPosition = glm::vec3(input.mousePosition(), 0.0f);
    } else if (input.getMouseButton(0)) {
        PanCamera(input.mousePosition());
    }
    ZoomCamera(input.mouseScrollDelta().y, ZoomSpeedMouse);
}

void CameraDrag::PanCamera(glm::vec2 p_newPanPosition) {
    const glm::ivec2 screen = engine().input().screenSize();
    if (screen.x <= 0 || screen.y <= 0) return;  // no screen yet: nothing to measure against
    // A fraction of the screen, so a drag feels the same at any resolution. Moving right by a
    // tenth of the width gives -0.1, which shifts the camera by +0.1 * PanSpeed in world x.
    const glm::vec2 moved =
        (glm::vec2(lastPanPosition) - p_newPanPosition) / glm::vec2(screen.x, screen.y);
    kiln::SceneNode& camera = cam->node();
    glm::vec3 at = camera.position() + glm::vec3(-moved.x * PanSpeed, 0.0f, -moved.y * PanSpeed);
    at.x = std::clamp(at.x, BoundsX.x, BoundsX.y);
    at.z = std::clamp(at.z, BoundsZ.x, BoundsZ.y);
    camera.setPosition(at);
    // Updated even when the clamp held the camera, so dragging back from a bound moves it at once.
    lastPanPosition = glm::vec3(p_newPanPosition, 0.0f);
}

void CameraDrag::ZoomCamera(float p_offset, float p_speed) {
    // Without wheel movement the clamp must not run, or it would pull in an angle that ZoomOut
    // left outside ZoomBounds.
    if (p_offset == 0.0f) return;
    cam->fieldOfView =
        std::clamp(cam->fieldOfView - p_offset * p_speed, ZoomBounds.x, ZoomBounds.y);
}
