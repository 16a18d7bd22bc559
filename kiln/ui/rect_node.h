// RectNode: the rectangle of a UI object, laid out every frame from its parent's rectangle.
//
// The parent's rectangle is cut by the anchors (fractions of its width and height, min and max);
// the rectangle's own size is the anchors' span plus sizeDelta, and its pivot (a fraction of its
// own size) sits at the anchors' reference point plus anchoredPosition. The layout writes the
// pivot's place into the scene node's local position (x and y; z is left alone), so world
// positions of overlay UI are screen pixels. Moving the node directly (a tween) moves the
// anchored position by as much: both are one value. After re-parenting, the next layout keeps
// the node's local position (the world pose, if the re-parenting kept that) and derives the
// anchored position from it.
// The node's local scale scales what is drawn; its rotation is not drawn.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

namespace kiln::ui {

class RectNode : public Component {
public:
    static void describe(TypeBuilder<RectNode>& type);

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(glm::vec2 anchor) { anchorMin_ = anchor; }
    void setAnchorMax(glm::vec2 anchor) { anchorMax_ = anchor; }
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    glm::vec2 pivot() const { return pivot_; }
    void setPivot(glm::vec2 pivot) { pivot_ = pivot; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 size) { sizeDelta_ = size; }

    // Offset of the pivot from the anchors' reference point, in the parent's units. Includes any
    // move of the node's local position since the last layout.
    glm::vec2 anchoredPosition() const;
    // Takes effect at once on the node's local position (against the last layout's anchors).
    void setAnchoredPosition(glm::vec2 position);

    // As of the last layout (zero before the first one):
    // the rectangle in the node's own units, relative to its pivot: x, y, width, height;
    glm::vec4 rect() const { return rect_; }
    glm::vec2 size() const { return {rect_.z, rect_.w}; }
    // the rectangle in its root canvas's units, node scales applied: x, y, width, height;
    glm::vec4 canvasRect() const { return canvasRect_; }
    // and, under a screen-overlay canvas, in screen pixels (origin bottom-left).
    glm::vec4 screenRect() const { return screenRect_; }

private:
    friend class UiSystem;

    // Places the node in a parent rectangle given by its lower left corner and size in the
    // parent's own units.
    void resolve(glm::vec2 parentMin, glm::vec2 parentSize);
    // A canvas's own node: `size` about the pivot, without touching the node's pose.
    void resolveAsCanvas(glm::vec2 size);
    void setPlacement(glm::vec4 canvasRect, glm::vec4 screenRect) {
        canvasRect_ = canvasRect;
        screenRect_ = screenRect;
    }

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};

    // What the last layout wrote, to tell an outside move of the node from the layout's own.
    glm::vec2 anchorReference_{0.0f};
    std::uint32_t placedParent_ = 0;  // instance id of the parent object it was placed under
    bool placed_ = false;
    glm::vec4 rect_{0.0f};
    glm::vec4 canvasRect_{0.0f};
    glm::vec4 screenRect_{0.0f};
};

// Whether a point lies in a rectangle given as (x, y, width, height), its edges included.
inline bool rectContains(glm::vec4 rect, glm::vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.z && point.y >= rect.y &&
           point.y <= rect.y + rect.w;
}

}  // namespace kiln::ui
