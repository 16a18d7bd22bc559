/*
 * Turns anchors, pivot and size delta into a rectangle, and keeps the scene node's local position
 * in step with the anchored position. From the first resolve() on, the node's position is the live
 * value, and the stored reference point converts it back to an anchored position. A canvas's own
 * node takes the other path, which sets only the rectangle.
 */
#include "kiln/ui/rect_node.h"

#include <glm/common.hpp>

#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace kiln::ui {

void RectNode::describe(TypeBuilder<RectNode>& type) {
    type.field("anchorMin", &RectNode::anchorMin_)
        .field("anchorMax", &RectNode::anchorMax_)
        .field("pivot", &RectNode::pivot_)
        .field("anchoredPosition", &RectNode::anchoredPosition_)
        .field("sizeDelta", &RectNode::sizeDelta_);
}

glm::vec2 RectNode::anchoredPosition() const {
    // Until the first resolve() there is no reference point to subtract, so the stored value is
    // the answer.
    if (!placed_) return anchoredPosition_;
    return glm::vec2(node().localPosition()) - anchorReference_;
}

void RectNode::setAnchoredPosition(glm::vec2 position) {
    anchoredPosition_ = position;
    if (!placed_) return;
    glm::vec3 local = node().localPosition();
    local.x = anchorReference_.x + position.x;
    local.y = anchorReference_.y + position.y;
    node().setLocalPosition(local);
}

// With parentMin.x -500, width 1000, anchors 0.25 and 0.75, sizeDelta -20 and pivot 0.5, lower is
// -250, upper 250, size 480 and reference 0, and rect_ starts at -240.
void RectNode::resolve(glm::vec2 parentMin, glm::vec2 parentSize) {
    const glm::vec2 lower = parentMin + parentSize * anchorMin_;
    const glm::vec2 upper = parentMin + parentSize * anchorMax_;
    const glm::vec2 size = (upper - lower) + sizeDelta_;
    const glm::vec2 reference = glm::mix(lower, upper, pivot_);
    const SceneNode* parent = node().parent();
    const std::uint32_t parentId = parent ? parent->object().instanceId() : 0;
    if (placed_ && parentId != placedParent_) {
        // Re-parented: the local position is already relative to the new parent.
        anchoredPosition_ = glm::vec2(node().localPosition()) - reference;
    } else {
        // Has to come before anchorReference_ is overwritten: the getter subtracts the old
        // reference, which is how a move made since the last layout is kept.
        anchoredPosition_ = anchoredPosition();
    }
    anchorReference_ = reference;
    placedParent_ = parentId;
    placed_ = true;
    glm::vec3 local = node().localPosition();
    local.x = anchorReference_.x + anchoredPosition_.x;
    local.y = anchorReference_.y + anchoredPosition_.y;
    node().setLocalPosition(local);
    rect_ = {-pivot_ * size, size};
}

void RectNode::resolveAsCanvas(glm::vec2 size) {
    rect_ = {-pivot_ * size, size};
}

}  // namespace kiln::ui
