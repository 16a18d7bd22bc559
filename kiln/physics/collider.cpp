/*
 * Ties collider components to the physics simulation and describes their fields to the type
 * registry. Enabling hands a collider to its engine's PhysicsSystem, which keeps system_ and id_
 * on it while it takes part. The setters store the new value first and pass it on only if those
 * are set, so a change made earlier simply stays in the field.
 */
#include "kiln/physics/collider.h"

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/capsule_collider.h"
#include "kiln/physics/hollow_sphere_collider.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/physics_material_field.h"
#include "kiln/physics/physics_system.h"
#include "kiln/physics/sphere_collider.h"

namespace kiln {

// Every collider type is described here, beside the fields they share.
template <class C>
void Collider::describeCollider(TypeBuilder<C>& type) {
    // These three are private to Collider, so a subclass's describe could not name them itself.
    type.field("isTrigger", &Collider::isTrigger_)
        .field("material", &Collider::material_)
        .field("center", &Collider::center_);
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
    describeCollider(type);
    type.field("radius", &SphereCollider::radius_).positive();
}

void HollowSphereCollider::describe(TypeBuilder<HollowSphereCollider>& type) {
    describeCollider(type);
    type.field("radius", &HollowSphereCollider::radius_);
}

bool HollowSphereCollider::hold(Rigidbody& sphere) {
    // Looked up through the engine, not system_, so the request goes out even while this collider
    // is not enabled.
    return PhysicsSystem::of(gameObject().engine()).hold(*this, sphere);
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    describeCollider(type);
    type.field("size", &BoxCollider::size_);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
    describeCollider(type);
    type.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& type) {
    describeCollider(type);
    type.field("mesh", &MeshCollider::meshPath_).field("convex", &MeshCollider::convex_);
}

void Collider::OnEnable() {
    PhysicsSystem::of(gameObject().engine()).add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    // With an empty id the world has nothing to address, so the flag just waits in isTrigger_.
    if (system_ && !id_.empty()) system_->world().setTrigger(id_, trigger);
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material;
    if (system_ && !id_.empty()) system_->world().setColliderMaterial(id_, material);
}

void Collider::setCenter(glm::vec3 center) {
    center_ = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    // refresh gets only the collider, so callers must store the new size or centre before this
    // call.
    if (system_) system_->refresh(*this);
}

}  // namespace kiln
