// Canvas: the root of a tree of UI objects. A screen-overlay canvas covers the screen, on top of
// the world, and is sized by its CanvasScaler (on the same object; without one a canvas unit is
// a pixel). A world-space canvas is a rectangle in the world: its RectNode's size delta gives
// its size in its node's units and its node places it; it draws with the world camera's view.
// Children draw in sibling order, later siblings on top. Canvases draw by sorting order, lower
// first, world-space ones before the overlays. A canvas inside another canvas's tree is laid out
// and drawn as part of that tree.
#pragma once

#include <glm/vec2.hpp>

#include "kiln/core/component.h"
#include "kiln/core/enum_names.h"
#include "kiln/core/registration.h"

namespace kiln::ui {

enum class CanvasMode { ScreenOverlay, WorldSpace };

class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& type);

    CanvasMode renderMode() const { return renderMode_; }
    void setRenderMode(CanvasMode mode) { renderMode_ = mode; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Pixels per canvas unit as of the last layout (1 for world-space canvases).
    float scaleFactor() const { return scaleFactor_; }
    // The canvas's size in its own units as of the last layout.
    glm::vec2 size() const { return size_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;

    CanvasMode renderMode_ = CanvasMode::ScreenOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{0.0f};
};

}  // namespace kiln::ui

namespace kiln {

template <>
struct EnumNames<ui::CanvasMode> {
    static constexpr const char* names[] = {"ScreenOverlay", "WorldSpace"};
};

}  // namespace kiln
