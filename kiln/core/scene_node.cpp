/*
 * Derives world poses by walking the parent chain on each read, converts world-space writes into
 * local values, and keeps the ordered sibling lists in step as nodes move. No world value is
 * cached, so a changed local value shows in the whole subtree at the next read, at a cost that
 * grows with depth. A node without a parent is listed among its scene's roots instead.
 * Re-parenting joins the parts: it reads the world pose, relinks the node, then writes the pose
 * back through the world setters.
 */
#include "kiln/core/scene_node.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene.h"
#include "kiln/core/scene_object.h"
#include "kiln/math/rotation.h"

namespace kiln {

glm::vec3 SceneNode::localEulerAngles() const {
    return eulerFromQuat(localRotation_);
}

void SceneNode::setLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = quatFromEuler(degrees);
}

glm::mat4 SceneNode::localMatrix() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the point (1,0,0) lands on (7,0,0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 SceneNode::localToWorld() const {
    glm::mat4 m = localMatrix();
    for (const SceneNode* at = parent_; at; at = at->parent_) m = at->localMatrix() * m;
    return m;
}

glm::vec3 SceneNode::position() const {
    // The local position is already in the parent's space, so the node's own rotation and scale
    // play no part.
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

glm::quat SceneNode::rotation() const {
    glm::quat q = localRotation_;
    for (const SceneNode* at = parent_; at; at = at->parent_) q = at->localRotation_ * q;
    return q;
}

glm::vec3 SceneNode::eulerAngles() const {
    return eulerFromQuat(rotation());
}

// Multiplies the scales axis by axis and ignores the rotations between them, so a turned child
// under an unevenly scaled parent gets only an approximation.
glm::vec3 SceneNode::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const SceneNode* at = parent_; at; at = at->parent_) s *= at->localScale_;
    return s;
}

glm::vec3 SceneNode::transformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneNode::inverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 SceneNode::inverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}

void SceneNode::setPosition(glm::vec3 position) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

void SceneNode::setRotation(glm::quat rotation) {
    // World rotation is parent times local, hence the inverse on the left: 120 degrees about y
    // under a parent turned 90 about y stores 30. Normalizing keeps rounding errors from building
    // up over repeated calls.
    localRotation_ =
        glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void SceneNode::setEulerAngles(glm::vec3 degrees) {
    setRotation(quatFromEuler(degrees));
}

void SceneNode::setPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 SceneNode::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 SceneNode::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 SceneNode::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

void SceneNode::lookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 direction = target - position();
    // This is a squared length, so targets closer than about 1e-6 units give no usable direction
    // and leave the rotation as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    setRotation(lookRotation(direction, worldUp));
}

SceneNode& SceneNode::root() {
    SceneNode* at = this;
    while (at->parent_) at = at->parent_;
    return *at;
}

bool SceneNode::isChildOf(const SceneNode& ancestor) const {
    // Starting at the node itself is what lets setParent also refuse a node as its own parent.
    for (const SceneNode* at = this; at; at = at->parent_) {
        if (at == &ancestor) return true;
    }
    return false;
}

SceneNode& SceneNode::child(long long index) const {
    return *kiln::at(children_, index);
}

// Takes one name per pass: "a/b" looks up "a", then "b". An empty path returns this node. Among
// children of the same name the first wins, and there is no return to a later one if the rest of
// the path fails there.
SceneNode* SceneNode::find(std::string_view path) const {
    const SceneNode* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto found = std::find_if(at->children_.begin(), at->children_.end(),
                                  [&](const SceneNode* c) { return c->object().name() == name; });
        if (found == at->children_.end()) return nullptr;
        at = *found;
    }
    return const_cast<SceneNode*>(at);
}

// Null for a node with neither parent nor scene, so callers must check before use.
std::vector<SceneNode*>* SceneNode::siblingList() const {
    if (parent_) return &parent_->children_;
    Scene* scene = owner_->scene();
    return scene ? &scene->roots_ : nullptr;
}

int SceneNode::siblingIndex() const {
    const std::vector<SceneNode*>* list = siblingList();
    if (!list) return 0;
    auto found = std::find(list->begin(), list->end(), this);
    return found == list->end() ? 0 : static_cast<int>(found - list->begin());
}

void SceneNode::setSiblingIndex(int index) {
    std::vector<SceneNode*>* list = siblingList();
    if (!list) return;
    auto found = std::find(list->begin(), list->end(), this);
    if (found == list->end()) return;
    list->erase(found);
    // Clamped after the erase, so the index counts places without this node: moving A to 2 in A,
    // B, C leaves B, C and then gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + clamped, this);
}

void SceneNode::setAsLastSibling() {
    if (std::vector<SceneNode*>* list = siblingList()) {
        setSiblingIndex(static_cast<int>(list->size()));
    }
}

void SceneNode::detach() {
    if (std::vector<SceneNode*>* list = siblingList()) {
        // The list has to be looked up while parent_ is still set, because siblingList chooses by
        // it.
        list->erase(std::remove(list->begin(), list->end(), this), list->end());
    }
    parent_ = nullptr;
}

}  // namespace kiln

namespace kiln {

void SceneNode::setParent(SceneNode* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // A cycle here would make every walk up the parents endless.
    if (parent && parent->isChildOf(*this)) {
        log::error("Cannot parent '" + owner_->path() + "' under its own descendant '" +
                   parent->object().path() + "'");
        return;
    }
    // Read before detach, which clears the parent these values depend on.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    // A node that loses its parent becomes a root of the scene it is already in.
    Scene* scene = parent ? parent->object().scene() : owner_->scene();

    detach();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else if (scene) {
        scene->roots_.push_back(this);
    }
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 stores 3. An
        // axis where the parent's scale is 0 gets 0 instead of a division by zero.
        localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    }
    // Comes last, so the engine sees the final links and pose.
    owner_->engine().hierarchyChanged(*owner_, scene);
}

}  // namespace kiln
