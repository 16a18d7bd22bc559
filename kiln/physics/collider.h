// Collider: the base of the components that give an object a shape in the physics world.
//
// A collider joins the body of the nearest Rigidbody on its own object or an ancestor, as one
// part of that body's shape; with no Rigidbody above it, it is static and follows its object
// wherever the game moves it. A trigger collider reports what enters and leaves it and pushes
// nothing. The component's enabled flag takes the collider in and out of the simulation.
//
// Contacts reach every component of the collider's object, and of its body's object when that
// is another one: OnTriggerEnter / OnTriggerExit with the other collider, OnCollisionEnter with
// a Collision. A pair whose collider is disabled, deactivated, destroyed, moved to another layer
// or made a trigger (or solid) while touching is forgotten: no exit is delivered, and if the two
// still touch on the next step both get a fresh enter.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/physics/collider_shape.h"
#include "kiln/physics/collision.h"
#include "kiln/physics/physics_material.h"
#include "kiln/physics/physics_types.h"

namespace kiln {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // The surface this collider offers; changing it keeps the contacts it has.
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);
    // The shape's centre in the object's own frame (scaled with the object).
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);

    // The Rigidbody whose body this collider is part of, or nullptr when it is static (or not in
    // the simulation).
    Rigidbody* attachedRigidbody() const { return attached_; }
    // The shape before the object's scale.
    virtual ColliderShape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The designer fields every collider has: isTrigger, material, center.
    template <class C>
    static void describeCollider(TypeBuilder<C>& type);
    // A subclass changed its shape's size: rebuild it in the simulation.
    void shapeChanged();

private:
    friend class PhysicsSystem;

    bool isTrigger_ = false;
    PhysicsMaterial material_;
    glm::vec3 center_{0.0f};

    // Kept by the physics system while the collider takes part.
    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    Rigidbody* attached_ = nullptr;
    Pose placed_;                  // last pose given to the world
    glm::vec3 placedScale_{1.0f};  // last scale given to the world
    std::size_t index_ = 0;        // in the system's list
};

}  // namespace kiln
