// Collision: what OnCollisionEnter tells a component about the other party of a new contact.
// Its pointers are valid during the callback only.
#pragma once

#include <glm/vec3.hpp>

namespace kiln {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body; nullptr for a static collider
    // The other body's object, or the other collider's own when it has no body.
    SceneObject* gameObject = nullptr;
    glm::vec3 point{0.0f};   // where they first touched
    glm::vec3 normal{0.0f};  // pointing from the other party towards this one
    // This party's velocity minus the other's at the touching point, as they met.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace kiln
