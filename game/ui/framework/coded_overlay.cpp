/*
 * Builds simple screens from code: canvas makes the root object, and label hangs a text under a
 * parent, using stretch to size it. Positions are fractions of the parent, so the layout follows
 * the canvas as it scales.
 */
#include "game/ui/framework/coded_overlay.h"

#include "kiln/core/engine.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"

namespace coded_overlay {

kiln::SceneObject& canvas(kiln::Engine& engine, const char* name, int sortingOrder) {
    kiln::SceneObject& canvas = engine.createObject(name);
    canvas.addComponent<kiln::ui::RectNode>();
    canvas.addComponent<kiln::ui::Canvas>().setSortingOrder(sortingOrder);
    auto& scaler = canvas.addComponent<kiln::ui::CanvasScaler>();
    scaler.setScaleMode(kiln::ui::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({1080, 1920});
    // Halfway between 0 (width alone) and 1 (height alone), so both sides of the screen count in
    // the scale.
    scaler.setMatchWidthOrHeight(0.5f);
    return canvas;
}

kiln::ui::RectNode& stretch(kiln::SceneObject& object, glm::vec2 min, glm::vec2 max) {
    // Adds the RectNode itself, so it expects an object that has none yet, as label passes it.
    auto& rect = object.addComponent<kiln::ui::RectNode>();
    rect.setAnchors(min, max);
    // With no extra size the rectangle is exactly the anchored part: (0, 0.25) to (1, 0.75) covers
    // the full width and the middle half of the height.
    rect.setSizeDelta({0, 0});
    return rect;
}

kiln::ui::Text& label(kiln::SceneObject& parent, const char* name, glm::vec2 min, glm::vec2 max,
                      float size) {
    kiln::SceneObject& object = parent.engine().createObject(name, &parent.node());
    stretch(object, min, max);
    auto& text = object.addComponent<kiln::ui::Text>();
    text.setFontSize(size);
    text.setAlignment(kiln::ui::TextAlignment::MiddleCenter);
    text.setColor({1, 1, 1, 1});
    text.setRaycastTarget(false);
    return text;
}

}  // namespace coded_overlay
