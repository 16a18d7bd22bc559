/*
 * Derives a reference resolution from the screen size in Start and hands it to the linked scaler.
 */
#include "game/ui/widgets/canvas_scaler_adjuster.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_system.h"

void CanvasScalerAdjuster::describe(kiln::TypeBuilder<CanvasScalerAdjuster>& type) {
    type.field("baseScale", &CanvasScalerAdjuster::baseScale)
        .field("canvasScaler", &CanvasScalerAdjuster::canvasScaler);
}

void CanvasScalerAdjuster::Start() {
    kiln::ui::CanvasScaler& scaler = *canvasScaler;
    const glm::vec2 screen = kiln::ui::UiSystem::of(engine()).screenSize();
    // A zero-sized screen would make the height infinite or not a number.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    // With a baseScale width of 1080 on a 1440 by 2880 screen, the height becomes 1080 * 2880 /
    // 1440 = 2160.
    scaler.setReferenceResolution({baseScale.x, baseScale.x * screen.y / screen.x});
}
