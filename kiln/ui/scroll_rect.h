// ScrollRect: a vertical scrolling list. It sits on the viewport, an object whose rectangle is
// the visible window (give it a RectMask so that the list is cut to it, and a graphic, even a
// transparent one, so that presses between the items reach it). `content` is the child that
// holds the items, anchored to the viewport's top with its pivot at its top: its anchored
// y is how far the list is scrolled, from 0 (its top edge at the viewport's top) to how much
// taller it is than the viewport. A list no taller than its viewport does not move.
//
// Drag with a finger or the mouse: a press on the viewport (with nothing else drawn over it)
// that moves more than `dragThreshold` pixels drags the list, and the button it went down on
// gets no click; let go while moving and the list flies on, slowing down by
// `decelerationRate` each second, until it stops or meets an end. The mouse wheel over the
// viewport scrolls by `wheelStep` units a notch.
//
//   viewport: RectNode (the window) + Image (transparent) + RectMask + ScrollRect{content}
//   content:  RectNode anchors (0,1)-(1,1), pivot (0.5,1), height = the items' height
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/ui/rect_node.h"

namespace kiln::ui {

class ScrollRect : public Component {
public:
    static void describe(TypeBuilder<ScrollRect>& type);

    RectNode* content() const { return content_.get(); }
    void setContent(RectNode* content) { content_ = Ref<RectNode>(content); }

    // How far the list is scrolled down, in the viewport's units (0 at the top), and how far it
    // can go; both as of the last layout.
    float scrollOffset() const;
    float maxScrollOffset() const;
    // Moves the list, clamped to 0..maxScrollOffset(), and stops any fling.
    void setScrollOffset(float offset);
    // Whether a pointer is dragging the list now.
    bool isDragging() const { return dragging_; }
    // The fling's speed, in viewport units per second (positive scrolls down the list).
    float velocity() const { return velocity_; }

    // Pointers and the wheel are read here, before the UI routes this frame's clicks.
    void Update() override;
    void OnDisable() override;

private:
    struct PointerSample {
        int id;
        glm::vec2 position;
        bool began;
        bool ended;
    };
    // The tracked pointer this frame, or a pointer that went down this frame when none is.
    std::optional<PointerSample> samplePointer() const;
    bool isOverViewport(glm::vec2 screenPoint) const;
    // Screen pixels per viewport unit.
    float pixelsPerUnit() const;
    void followPointer(const PointerSample& pointer, float deltaTime);
    void scrollBy(float units);

    Ref<RectNode> content_;
    float decelerationRate_ = 0.135f;
    float wheelStep_ = 60.0f;
    float dragThreshold_ = 12.0f;

    std::optional<int> pointer_;  // the pointer that went down on the viewport
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    bool dragging_ = false;
    float velocity_ = 0.0f;
};

}  // namespace kiln::ui
