#include "game/ball/gesture_controller.h"

#include <cmath>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/ui_system.h"

namespace Orbel {

void GestureController::describe(kiln::TypeBuilder<GestureController>& type) {
    type.field("threshold", &GestureController::threshold)
        .field("referenceScaler", &GestureController::referenceScaler);
}

glm::vec2 GestureController::pointer() const {
    const glm::vec2 pixels = engine().input().mousePosition();
    const kiln::ui::CanvasScaler* scaler = referenceScaler.get();
    if (!scaler) return pixels;
    const glm::vec2 screen = kiln::ui::UiSystem::of(gameObject().engine()).screenSize();
    // scaleFactorFor gives 1 for a screen of no size, so the division is always defined.
    return pixels / scaler->scaleFactorFor(screen);
}

void GestureController::Update() {
    const kiln::Input& input = engine().input();
    // The press is read before the hold, so the press frame itself measures no movement.
    if (input.getMouseButtonDown(0)) inPos = glm::vec3(pointer(), 0.0f);
    if (!input.getMouseButton(0)) return;

    currentPos = glm::vec3(pointer(), 0.0f);
    const float dx = inPos.x - currentPos.x;
    const float dy = inPos.y - currentPos.y;
    // Below the threshold the step start stays put, so a slow drag adds up over frames.
    if (std::abs(dx) >= threshold || std::abs(dy) >= threshold) {
        onSwipe.raise(dx, dy);
        inPos = currentPos;
    }
}

}  // namespace Orbel
