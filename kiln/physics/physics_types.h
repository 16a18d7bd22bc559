// The plain values of the physics world's API: handles, modes, and the definitions that
// bodies, colliders and joints are created from. Definitions carry defaults; fill in what
// differs and pass them to PhysicsWorld's create calls.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "kiln/physics/collider_shape.h"
#include "kiln/physics/physics_material.h"

namespace kiln {

// Handles name a body, collider or joint of one world. A handle whose thing was destroyed goes
// stale: calls with it log one error line and do nothing (queries answer zero or false).
template <class Tag>
struct PhysicsHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: the empty handle

    bool empty() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const PhysicsHandle&, const PhysicsHandle&) = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using ColliderId = PhysicsHandle<struct ColliderTag>;
using JointId = PhysicsHandle<struct JointTag>;

// How a push is applied. Force and Acceleration act over the next step (F·Δt / m and a·Δt);
// Impulse and VelocityChange change the velocity at once (J / m and Δv). Force and Impulse
// depend on the body's mass, the other two do not.
enum class ForceMode : std::uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world axes.
enum Freeze : std::uint8_t {
    FreezeNone = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyDef {
    Pose pose;                  // of the body's own frame, which its colliders are placed in
    float mass = 1.0f;          // kg, above zero
    float drag = 0.0f;          // velocity × 1 / (1 + drag·Δt) every step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool kinematic = false;  // moved only by setBodyPose; pushes dynamic bodies, never pushed
    std::uint8_t freeze = FreezeNone;
    // Sweeps the body's motion through each step, so that no speed carries it through a wall or
    // an edge it would meet (see PhysicsWorld::setContinuousCollision).
    bool continuousCollision = false;
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // rad/s
    std::uint64_t userData = 0;
};

struct ColliderDef {
    ColliderShape shape;
    // On a body: the collider's pose in the body's frame. Without a body: its pose in the world.
    Pose pose;
    glm::vec3 scale{1.0f};  // the scale of the collider's object, applied to the shape
    PhysicsMaterial material;
    int layer = 0;
    bool isTrigger = false;  // reports overlaps, pushes nothing
    bool enabled = true;
    std::uint64_t userData = 0;
};

struct HingeDef {
    BodyId body;
    BodyId connectedBody;    // empty: the hinge holds the body to a fixed point in the world
    glm::vec3 anchor{0.0f};  // in the body's frame
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // in the body's frame
    bool useLimits = false;
    float minAngle = 0.0f;  // degrees, about the axis, from the pose at creation
    float maxAngle = 0.0f;
};

struct RayHit {
    ColliderId collider;
    BodyId body;  // empty for a static collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace kiln
