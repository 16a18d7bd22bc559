// SceneNode: the placement of one scene object — local pose, parent and ordered children.
// World pose is derived from the parents each time it is read. Rotations are quaternions
// inside; Euler angles (degrees, applied z, then x, then y) only at the edges.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace kiln {

class SceneObject;

class SceneNode {
public:
    explicit SceneNode(SceneObject& owner) : owner_(&owner) {}
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local pose, relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void setLocalPosition(glm::vec3 position) { localPosition_ = position; }
    void setLocalRotation(glm::quat rotation) { localRotation_ = glm::normalize(rotation); }
    void setLocalEulerAngles(glm::vec3 degrees);
    void setLocalScale(glm::vec3 scale) { localScale_ = scale; }

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 position);
    void setRotation(glm::quat rotation);
    void setEulerAngles(glm::vec3 degrees);
    void setPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(glm::vec3 world) const;

    // The node's axes in world space.
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    // Turns the node so that forward points at `target`.
    void lookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    // Hierarchy. Re-parenting keeps the world pose when `keepWorldPose`, else the local pose.
    // A node cannot become its own descendant: such a call logs an error and changes nothing.
    SceneNode* parent() const { return parent_; }
    void setParent(SceneNode* parent, bool keepWorldPose = true);
    SceneNode& root();
    bool isChildOf(const SceneNode& ancestor) const;  // true also for the node itself

    std::size_t childCount() const { return children_.size(); }
    // Throws IndexOutOfRange when `index` is outside the children.
    SceneNode& child(long long index) const;
    const std::vector<SceneNode*>& children() const { return children_; }
    // The descendant at a "/"-separated path of names, or nullptr.
    SceneNode* find(std::string_view path) const;

    // Place among the siblings (a scene's root list for a root node). Drawing order of UI.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneFileReader;
    std::vector<SceneNode*>* siblingList() const;
    void detach();

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    SceneNode* parent_ = nullptr;
    std::vector<SceneNode*> children_;
};

}  // namespace kiln
