#include "game/ball/gesture_controller.h"

#include <cmath>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

namespace Orbel {

void GestureController::describe(kiln::TypeBuilder<GestureController>& type) {
    type.field("threshold", &GestureController::threshold);
}

void GestureController::Update() {
    const kiln::Input& input = engine().input();
    // The press is read before the hold, so the press frame itself measures no movement.
    if (input.getMouseButtonDown(0)) inPos = glm::vec3(input.mousePosition(), 0.0f);
    if (!input.getMouseButton(0)) return;

    currentPos = glm::vec3(input.mousePosition(), 0.0f);
    const float dx = inPos.x - currentPos.x;
    const float dy = inPos.y - currentPos.y;
    // Below the threshold the step start stays put, so a slow drag adds up over frames.
    if (std::abs(dx) >= threshold || std::abs(dy) >= threshold) {
        onSwipe.raise(dx, dy);
        inPos = currentPos;
    }
}

}  // namespace Orbel
