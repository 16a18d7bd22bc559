/*
 * Forwards a component's requests to the engine that runs its object, and works out the type name
 * used in log lines. Timed calls, tasks and enable changes all go through object_ to the engine,
 * which receives the component as their owner. object_ starts null, so these calls need an
 * attached component and cannot be made from a constructor.
 */
#include "kiln/core/component.h"

#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_name.h"
#include "kiln/core/type_registry.h"

namespace kiln {

SceneNode& Component::node() const {
    return object_->node();
}

Engine& Component::engine() const {
    return object_->engine();
}

const TypeInfo* Component::typeInfo() const {
    // typeid on *this gives the most derived class, so a base pointer still finds the right entry.
    return TypeRegistry::global().find(typeid(*this));
}

std::string Component::typeName() const {
    const TypeInfo* type = typeInfo();
    return type ? type->name : readableTypeName(typeid(*this));
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the engine is told, so that it sees the new state.
    enabled_ = enabled;
    object_->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // alive() comes first: a destroyed component answers false without touching object_.
    return alive() && enabled_ && object_->activeInHierarchy();
}

void Component::invoke(std::string_view method, float delaySeconds) {
    object_->engine().invoke(*this, method, delaySeconds);
}

void Component::cancelInvoke(std::string_view method) {
    object_->engine().cancelInvoke(*this, method);
}

void Component::cancelInvoke() {
    object_->engine().cancelInvoke(*this, {});
}

bool Component::isInvoking(std::string_view method) const {
    return object_->engine().isInvoking(*this, method);
}

TaskId Component::startTask(std::string name, Task task) {
    return object_->engine().startTask(*this, std::move(name), std::move(task));
}

void Component::stopTask(std::string_view name) {
    object_->engine().stopTasks(*this, name, false);
}

void Component::stopTask(TaskId id) {
    object_->engine().stopTask(id);
}

void Component::stopAllTasks() {
    // The flag is needed because tasks started without a name carry an empty one.
    object_->engine().stopTasks(*this, {}, true);
}

bool Component::isTaskRunning(std::string_view name) const {
    return object_->engine().isTaskRunning(*this, name);
}

const std::shared_ptr<detail::Liveness>& livenessOf(const Object& object) {
    return object.liveness();
}

const std::shared_ptr<detail::Liveness>& livenessOf(const SceneNode& node) {
    // A node shares its object's liveness.
    return node.object().liveness();
}

namespace detail {
std::string describe(const Component& component) {
    return component.typeName() + " on '" + component.gameObject().path() + "'";
}
}  // namespace detail

}  // namespace kiln
