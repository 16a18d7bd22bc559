// PhysicsWorld: rigid bodies, colliders, hinge joints, ray casts and contact reports over one
// fixed time step. Single-threaded: create, change, step and query it from one thread.
//
//   PhysicsWorld world({.gravity = {0, -9.81f, 0}, .fixedStep = 0.02f});
//   BodyId ball = world.createBody({.pose = {{0, 5, 0}}, .mass = 2});
//   world.createCollider({.shape = ColliderShape::sphere(0.5f)}, ball);
//   world.createCollider({.shape = ColliderShape::box({10, 0.5f, 10})});  // static ground
//   for (int i = 0; i < 50; ++i) world.step();
//   world.bodyPose(ball).position;  // resting on the ground
//
// Each step advances exactly one fixed step: forces, gravity and drag are applied first, then
// contacts are solved and bodies moved. Contacts found during the step are read afterwards from
// contactEvents(). The same calls in the same order give the same results, bit for bit.
//
// Bodies carry mass, drag, gravity, freezes and velocities; their shape is the union of the solid
// colliders attached to them, and their centre of mass and inertia follow from those colliders.
// A collider without a body is static. Trigger colliders report overlaps and push nothing.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>

#include "kiln/physics/collision_matrix.h"
#include "kiln/physics/contact_event.h"
#include "kiln/physics/physics_types.h"

namespace kiln {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedStep = 0.02f;  // seconds per step
    CollisionMatrix collisionMatrix;
    int solverIterations = 10;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(const WorldSettings& settings = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Settings ------------------------------------------------------------------------------
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);
    float fixedStep() const;
    // A step of zero or less, or not a number, is refused with an error line.
    void setFixedStep(float seconds);
    const CollisionMatrix& collisionMatrix() const;
    // Takes effect from the next step on. Every touching pair is forgotten and found afresh, as
    // for a collider's layer change (see ContactEvent).
    void setCollisionMatrix(const CollisionMatrix& matrix);

    // --- Stepping ------------------------------------------------------------------------------
    // Advances one fixed step. Not to be called from inside itself.
    void step();
    // What the latest step reported; valid until the next step.
    std::span<const ContactEvent> contactEvents() const;

    // --- Bodies --------------------------------------------------------------------------------
    BodyId createBody(const BodyDef& def);
    // Its colliders become static colliders where they stand; its joints are destroyed.
    void destroyBody(BodyId body);
    bool isValid(BodyId body) const;

    // The pose of the body's own frame (not of its centre of mass).
    Pose bodyPose(BodyId body) const;
    // Teleports the body, keeping its velocity. A sleeping body stays asleep where it lands.
    void setBodyPose(BodyId body, const Pose& pose);
    // Moves a kinematic body to `pose` over the next step, with the velocity that takes, so that
    // it carries and pushes what it meets. On a dynamic body it is setBodyPose.
    void moveKinematic(BodyId body, const Pose& pose);
    // The world position of the centre of mass.
    glm::vec3 centerOfMass(BodyId body) const;

    glm::vec3 linearVelocity(BodyId body) const;
    glm::vec3 angularVelocity(BodyId body) const;
    // Setting a velocity other than zero wakes the body.
    void setLinearVelocity(BodyId body, glm::vec3 velocity);
    void setAngularVelocity(BodyId body, glm::vec3 velocity);
    // The velocity of the body's material at a world point.
    glm::vec3 pointVelocity(BodyId body, glm::vec3 worldPoint) const;

    float mass(BodyId body) const;
    // Mass above zero; anything else is refused with an error line.
    void setMass(BodyId body, float mass);
    float drag(BodyId body) const;
    void setDrag(BodyId body, float drag);
    float angularDrag(BodyId body) const;
    void setAngularDrag(BodyId body, float drag);
    bool useGravity(BodyId body) const;
    void setUseGravity(BodyId body, bool on);
    bool isKinematic(BodyId body) const;
    void setKinematic(BodyId body, bool kinematic);
    std::uint8_t freeze(BodyId body) const;
    void setFreeze(BodyId body, std::uint8_t freeze);
    // Continuous collision, for small fast bodies: a step that would carry the body further than
    // half its own inner radius sweeps a sphere a little smaller than that radius along the way,
    // and the body stops where the sphere first meets something solid that stands still or is
    // moved by the game (static and kinematic colliders), so no speed takes it through a thin
    // wall. Other bodies the solver moves are not swept against: they move too. It needs a body
    // of one convex collider (a sphere, box, capsule or convex mesh); a body of several colliders
    // or of a triangle mesh is not swept, with one error line when the body is built.
    bool continuousCollision(BodyId body) const;
    void setContinuousCollision(BodyId body, bool on);

    // A sleeping body stays put, at zero velocity, until something touches it, pushes it or sets
    // its velocity. A body also falls asleep by itself once it has been nearly still a while.
    bool isSleeping(BodyId body) const;
    void sleep(BodyId body);
    void wakeUp(BodyId body);

    // Pushes through the centre of mass; waking the body.
    void addForce(BodyId body, glm::vec3 force, ForceMode mode = ForceMode::Force);
    // A push at a world point: the same linear effect, plus the turn it gives about the centre of
    // mass (in the VelocityChange and Acceleration modes the turn ignores inertia too).
    void addForceAtPosition(BodyId body, glm::vec3 force, glm::vec3 worldPoint,
                            ForceMode mode = ForceMode::Force);
    void addTorque(BodyId body, glm::vec3 torque, ForceMode mode = ForceMode::Force);

    std::uint64_t bodyUserData(BodyId body) const;

    // --- Colliders -----------------------------------------------------------------------------
    // On `body` (its frame) or, with an empty body, static (in the world). A bad shape (no mesh,
    // a radius of zero or less, a convex mesh with too few points) logs an error line and the
    // collider takes part in nothing until given a good one.
    ColliderId createCollider(const ColliderDef& def, BodyId body = {});
    void destroyCollider(ColliderId collider);
    bool isValid(ColliderId collider) const;

    BodyId colliderBody(ColliderId collider) const;
    // Moves the collider to `body` (empty: static), placed at `pose` in that body's frame (in the
    // world when static).
    void setColliderBody(ColliderId collider, BodyId body, const Pose& pose);
    // The collider's pose in its body's frame, or in the world when static.
    Pose colliderPose(ColliderId collider) const;
    void setColliderPose(ColliderId collider, const Pose& pose);
    // The collider's pose in the world.
    Pose colliderWorldPose(ColliderId collider) const;

    const ColliderShape& colliderShape(ColliderId collider) const;
    void setColliderShape(ColliderId collider, const ColliderShape& shape, glm::vec3 scale);
    bool colliderEnabled(ColliderId collider) const;
    void setColliderEnabled(ColliderId collider, bool enabled);
    bool isTrigger(ColliderId collider) const;
    void setTrigger(ColliderId collider, bool trigger);
    int colliderLayer(ColliderId collider) const;
    // Takes effect from the next step on.
    void setColliderLayer(ColliderId collider, int layer);
    const PhysicsMaterial& colliderMaterial(ColliderId collider) const;
    void setColliderMaterial(ColliderId collider, const PhysicsMaterial& material);
    std::uint64_t colliderUserData(ColliderId collider) const;

    // --- Spheres held by a hollow sphere ---------------------------------------------------------
    // A hollow sphere can hold spheres in a solver of its own (ContainedSpheres), at a fraction
    // of what the same spheres cost as ordinary bodies, whatever the shell's speed: the glass
    // ball's coloured balls. A held body is still a body for every call above (its pose,
    // velocities, forces and settings read and act as ever, and step() writes them), but it meets
    // nothing but its shell and the spheres held with it, reports no contacts, never sleeps, and
    // ray casts pass through it. Its drag acts on its velocity relative to the shell.
    //
    // `sphere` must be a dynamic body, unfrozen and without joints, whose one collider is a solid
    // sphere at its origin on a layer that meets the shell's; `shell` a solid hollow sphere taking
    // part. False, with an error line, otherwise. A sphere outside the shell is brought to the
    // nearest place inside at the next step.
    bool holdInShell(BodyId sphere, ColliderId shell);
    // Hands the sphere back to the world's own solver, where it is and with its velocities. A
    // hold also ends by itself, from the next step on, when the sphere can no longer be held: its
    // collider changes layer, shape or kind, or is disabled; the body is made kinematic, frozen or
    // jointed; or the shell is disabled, made a trigger, reshaped into another kind or destroyed.
    void releaseFromShell(BodyId sphere);
    // The hollow sphere holding the body, or the empty handle.
    ColliderId shellHolding(BodyId sphere) const;

    // --- Hinge joints --------------------------------------------------------------------------
    // Holds `def.body` so that it only turns about the axis through the anchor, relative to the
    // connected body (or the world). The connected body's side of the anchor is where the anchor
    // is at creation. Bodies joined by a hinge do not collide with each other.
    JointId createHinge(const HingeDef& def);
    void destroyJoint(JointId joint);
    bool isValid(JointId joint) const;
    BodyId hingeConnectedBody(JointId joint) const;
    // Reattaches the hinge's far side to `connected` (empty: to the world) where the anchor now
    // is.
    void setHingeConnectedBody(JointId joint, BodyId connected);
    // Degrees turned about the axis since the hinge was made or last reattached.
    float hingeAngle(JointId joint) const;

    // --- Queries -------------------------------------------------------------------------------
    // The nearest collider whose layer is in `mask` that a ray from `origin` along `direction`
    // meets within `maxDistance`. Enabled colliders only; triggers too unless `hitTriggers` is
    // false. A zero direction or a negative distance meets nothing. It looks at the world as it
    // stands and changes nothing: bodies made, given other colliders or reshaped since the last
    // step are met once the next step has built them, so asking never moves the rebuild, and
    // with it the order of the bodies, ahead of where the step does it.
    std::optional<RayHit> rayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask = kAllLayers, bool hitTriggers = true);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kiln
