// Rigidbody: makes its object a body moved by physics. The colliders on the object and on its
// descendants without a Rigidbody of their own are the body's shape; its centre of mass and
// inertia follow from them.
//
// Each physics step the body's pose is written to the object's node. When the game moves the
// node (or one of its ancestors) itself, the body is teleported there before the next step,
// keeping its velocity; MovePosition and MoveRotation move it there through the step instead,
// pushing what lies in the way. A sleeping body stays put until something touches or pushes it;
// a teleport leaves it asleep.
//
// Velocity, forces and the rest act on the simulated body while the component is enabled on an
// active object; at other times the settings are kept and velocities read as zero.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/physics/physics_types.h"

namespace kiln {

class PhysicsSystem;

class Rigidbody : public Component {
public:
    static void describe(TypeBuilder<Rigidbody>& type);

    // kg, above zero.
    float mass() const { return mass_; }
    void setMass(float mass);
    // Velocity × 1 / (1 + drag·Δt) each step.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Moved only by the game; pushes dynamic bodies and is never pushed.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    // Sweeps the body's motion through each step so that no speed carries it through a wall, a
    // pane or an edge: for small fast bodies (see PhysicsWorld::setContinuousCollision).
    bool continuousCollision() const { return continuousCollision_; }
    void setContinuousCollision(bool on);
    // Frozen axes, a combination of the Freeze flags (world axes).
    std::uint8_t constraints() const { return static_cast<std::uint8_t>(constraints_); }
    void setConstraints(std::uint8_t freeze);

    // World velocity of the centre of mass, m/s; and angular velocity, rad/s.
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);
    glm::vec3 getPointVelocity(glm::vec3 worldPoint) const;

    // The body's pose (its object's node as the last step left it) and centre of mass.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;

    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // The same push given in the object's own axes.
    void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // Puts the body to sleep at once, with zero velocity and no pending forces.
    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Moves the body to a world position (rotation) over the next step.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool continuousCollision_ = false;
    int constraints_ = 0;

    // Kept by the physics system while the body exists.
    PhysicsSystem* system_ = nullptr;
    BodyId id_;
    Pose written_;              // the node's pose as the system last wrote or read it
    int depth_ = 0;             // of its node, so parents are written before their children
    bool nested_ = false;       // a Rigidbody above it carries its node along when it moves
    bool movePending_ = false;  // MovePosition or MoveRotation asked the world to move it
    std::size_t index_ = 0;
};

}  // namespace kiln
