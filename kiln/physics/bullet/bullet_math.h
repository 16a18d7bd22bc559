// Conversions between GLM values and the physics library's. Private to kiln/physics.
#pragma once

#include <LinearMath/btTransform.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "kiln/physics/physics_types.h"

namespace kiln::bullet {

inline btVector3 toBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// Bullet's constructor takes w last and GLM's takes it first, so the order differs between the two
// directions.
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
// The rotation is brought to unit length on the way in, so a pose whose quaternion has drifted
// still gives a pure rotation.
inline btTransform toBt(const Pose& pose) {
    return btTransform(toBt(glm::normalize(pose.rotation)), toBt(pose.position));
}
inline Pose toPose(const btTransform& t) {
    return {toGlm(t.getOrigin()), toGlm(t.getRotation())};
}

}  // namespace kiln::bullet
