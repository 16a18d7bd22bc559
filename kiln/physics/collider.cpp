#include "kiln/physics/collider.h"

#include "kiln/core/scene_object.h"
#include "kiln/physics/physics_system.h"

namespace kiln {

void Collider::OnEnable() {
    PhysicsSystem::of(gameObject().engine()).add(*this);
}

void Collider::OnDisable() {
    if (system_) system_->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    isTrigger_ = trigger;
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
    if (system_) system_->refresh(*this);
}

}  // namespace kiln
