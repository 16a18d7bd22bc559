// ContactEvent: one change in what touches what, gathered while a step runs and handed out after
// it, in the order the step found them.
//
// A pair of colliders starts touching (enter) and stops touching (exit). Pairs that involve a
// trigger report both; pairs of two solid colliders report only the enter, and one that parts
// and touches again within 5 steps is still the same contact (a chattering contact reports one
// enter, not one per bounce). A pair also ends,
// without any exit, when one of its colliders leaves the simulation or changes what it may
// touch: disabled, destroyed, moved to another layer or body, made a trigger or solid. If the
// two still touch on the next step, that step reports a fresh enter. A new size or shape keeps
// the collider's pairs.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "kiln/physics/physics_types.h"

namespace kiln {

enum class ContactKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactKind kind = ContactKind::TriggerEnter;
    ColliderId a;
    ColliderId b;
    // Collision enters only: the first contact point and the normal pointing from b towards a,
    // and a's velocity minus b's at that point, as they were when the contact was found.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace kiln
