/*
 * Keeps the camera at a fixed local height and within a square around its parent, corrected every
 * LateUpdate.
 */
#include "game/camera/axis_rotate_camera.h"

#include <algorithm>

#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"

namespace {
constexpr float kHeight = 7.13f;
constexpr float kHalfSide = 10.0f;
}  // namespace

void AxisRotateCamera::describe(kiln::TypeBuilder<AxisRotateCamera>&) {}

void AxisRotateCamera::Awake() {
    m_localPos = node().position();
}

void AxisRotateCamera::LateUpdate() {
    const glm::vec3 world = node().position();
    m_localPos.x = world.x;
    m_localPos.z = world.z;
    node().setPosition(m_localPos);
    // From here m_localPos holds local instead of world coordinates, so the limits are relative to
    // the parent: a local x of 12 becomes 10.
    m_localPos = node().localPosition();
    m_localPos.x = std::clamp(m_localPos.x, -kHalfSide, kHalfSide);
    m_localPos.z = std::clamp(m_localPos.z, -kHalfSide, kHalfSide);
    m_localPos.y = kHeight;
    node().setLocalPosition(m_localPos);
}
