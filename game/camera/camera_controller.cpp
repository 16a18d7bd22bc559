/*
 * Every late update places the node from the ball's position and forward vector; the ball's own
 * height never enters the result.
 */
#include "game/camera/camera_controller.h"

#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"

void CameraController::describe(kiln::TypeBuilder<CameraController>& type) {
    type.field("Ball", &CameraController::Ball);
}

void CameraController::LateUpdate() {
    const glm::vec3 ball = Ball->position();
    const glm::vec3 heading = Ball->forward();
    node().setPosition({ball.x - 10.0f * heading.x, 6.0f, ball.z - 10.0f * heading.z});
}
