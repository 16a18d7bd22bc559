/*
 * Trails a target at an offset and, on a camera node, reacts to the target's yaw. Start takes the
 * present field of view and rotation as the baseline, FixedUpdate moves the node, and LateUpdate
 * lets either a key or the turn handling set the view for that frame. The two halves meet in the
 * distance fields and m_distanceXAdjuster, which the turn handling writes and the next follow step
 * reads. InitTarget has to run before the keys, the turn handling or an upgrade, as it finds the
 * camera they write to.
 */
#include "game/camera/camera_follow.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/math/rotation.h"
#include "kiln/render/camera.h"

namespace {

constexpr const char* kFovPreference = "CameraFov";
constexpr float kDefaultFov = 64.0f;
// Degrees per second of the arrow-key zoom and of the M and K tilt.
constexpr float kKeyRate = 15.0f;

}  // namespace

void CameraFollow::describe(kiln::TypeBuilder<CameraFollow>& type) {
    type.field("m_target", &CameraFollow::m_target)
        .field("distanceZ", &CameraFollow::distanceZ)
        .field("distanceX", &CameraFollow::distanceX)
        .field("distanceY", &CameraFollow::distanceY)
        .field("maxDistanceXAdjuster", &CameraFollow::maxDistanceXAdjuster)
        .field("m_maxFOV", &CameraFollow::m_maxFOV)
        .field("isCamera", &CameraFollow::isCamera)
        .field("speedOfCameraZoom", &CameraFollow::speedOfCameraZoom)
        .field("m_dontFollow", &CameraFollow::m_dontFollow)
        .field("movementSpeed", &CameraFollow::movementSpeed)
        .field("adjustOnTurns", &CameraFollow::adjustOnTurns)
        .field("horizontalLeftOffset", &CameraFollow::horizontalLeftOffset)
        .field("verticalOffset", &CameraFollow::verticalOffset)
        .field("horizontalRightOffset", &CameraFollow::horizontalRightOffset)
        .field("dontChangeX", &CameraFollow::dontChangeX)
        .method("SetFOV", &CameraFollow::SetFOV)
        .method("AddZoomAfterUpgrade", &CameraFollow::AddZoomAfterUpgrade)
        .method("SetDifference", &CameraFollow::SetDifference)
        .method("DisableMe", &CameraFollow::DisableMe)
        .method("EnableMe", &CameraFollow::EnableMe)
        .method("AutoAdjustOffsetsHorizontalRight", &CameraFollow::AutoAdjustOffsetsHorizontalRight)
        .method("AutoAdjustOffsetsHorizontalLeft", &CameraFollow::AutoAdjustOffsetsHorizontalLeft)
        .method("AutoAdjustOffsetsVertical", &CameraFollow::AutoAdjustOffsetsVertical);
}

// Expects a yaw already within 0 to 360: 300 is a left turn, but the same heading given as -60
// would come out as Straight. The stretch from 150 to 210, where the target heads back, is
// Straight too.
CameraFollow::Heading CameraFollow::HeadingAt(float p_yaw) {
    if (p_yaw > 30.0f && p_yaw < 150.0f) return Heading::RightTurn;
    if (p_yaw > 210.0f && p_yaw < 320.0f) return Heading::LeftTurn;
    return Heading::Straight;
}

void CameraFollow::Start() {
    InitTarget(m_target.get());
}

// Calling this again takes the field of view and rotation of that moment as the new baseline, so
// with isCamera set it replaces an m_initFOV that SetFOV loaded earlier.
void CameraFollow::InitTarget(kiln::SceneNode* p_transform) {
    m_target = p_transform;
    if (isCamera) {
        m_camera = gameObject().getComponent<kiln::Camera>();
        m_initFOV = m_camera->fieldOfView;
    }
    m_initialRotation = node().eulerAngles();
    m_currentRotation = m_initialRotation;
}

void CameraFollow::SetFOV() {
    kiln::Preferences& preferences = engine().preferences();
    if (!preferences.hasKey(kFovPreference)) {
        preferences.setFloat(kFovPreference, kDefaultFov);
        preferences.save();
        // With nothing stored yet, both zoom bounds keep their present values.
        return;
    }
    m_initFOV = preferences.getFloat(kFovPreference, kDefaultFov);
    m_maxFOV = m_initFOV + 34.0f;
}

void CameraFollow::AddZoomAfterUpgrade() {
    kiln::Camera& camera = *m_camera;
    camera.fieldOfView += 5.0f;
    m_fovAdder = camera.fieldOfView;
    m_initFOV = camera.fieldOfView;
    // The upper bound ends 30 degrees above the new field of view: from 64 the view becomes 69 and
    // the bound 69 - 64 + 94 = 99.
    m_maxFOV = m_fovAdder - 64.0f + 94.0f;
    m_fovAdder = std::min(m_fovAdder, 120.0f);
    engine().preferences().setFloat(kFovPreference, camera.fieldOfView);
    engine().preferences().save();
}

// Freezes the present offset, so the wanted position becomes the node's own place, apart from any
// sideways shift in m_distanceXAdjuster. With adjustOnTurns set, the next turn-handling pass
// replaces these values.
void CameraFollow::SetDifference() {
    const glm::vec3 difference = m_target->position() - node().position();
    distanceX = difference.x;
    distanceY = difference.y;
    distanceZ = difference.z;
}

void CameraFollow::ApplyOffsets(glm::vec3 p_offsets) {
    if (!adjustOnTurns) return;
    distanceX = p_offsets.x;
    distanceY = p_offsets.y;
    distanceZ = p_offsets.z;
}

void CameraFollow::AutoAdjustOffsetsHorizontalRight() {
    ApplyOffsets(horizontalRightOffset);
}

void CameraFollow::AutoAdjustOffsetsHorizontalLeft() {
    ApplyOffsets(horizontalLeftOffset);
}

void CameraFollow::AutoAdjustOffsetsVertical() {
    ApplyOffsets(verticalOffset);
}

void CameraFollow::FixedUpdate() {
    FollowTarget();
}

void CameraFollow::FollowTarget() {
    if (!m_target || m_dontFollow) return;
    const glm::vec3 target = m_target->position();
    const glm::vec3 here = node().position();
    const glm::vec3 wanted{dontChangeX ? here.x : target.x - distanceX + m_distanceXAdjuster,
                           target.y - distanceY, target.z - distanceZ};
    const glm::vec3 toWanted = wanted - here;
    const float reach = movementSpeed * engine().time().deltaTime;
    const float distance = glm::length(toWanted);
    // At 30 m/s and a step of 0.02 s the reach is 0.6 m, so from 3 m away the node covers a fifth
    // of the gap. Within reach it lands exactly on the wanted point, which also keeps a zero
    // distance out of the division.
    node().setPosition(distance <= reach ? wanted : here + toWanted * (reach / distance));
}

void CameraFollow::LateUpdate() {
    if (!isCamera) return;
    // A key that took the frame keeps the turn handling from writing its own field of view and
    // rotation over it.
    if (HandleKeys()) return;
    ProcessZoomm();
}

bool CameraFollow::HandleKeys() {
    const kiln::Input& input = engine().input();
    const float dt = engine().time().deltaTime;
    // The two toggles fall through, so a held key still counts in the same frame. Of the held keys
    // the first match wins: zoom, then reset, then tilt, and up beats down.
    if (input.getKeyDown(kiln::Key::F)) m_dontFollow = !m_dontFollow;
    if (input.getKeyDown(kiln::Key::T)) m_dontTurnZoom = !m_dontTurnZoom;
    const bool up = input.getKey(kiln::Key::Up);
    if (up || input.getKey(kiln::Key::Down)) {
        const float step = (up ? kKeyRate : -kKeyRate) * dt;
        m_fovAdder = std::clamp(m_camera->fieldOfView + step, m_initFOV, m_maxFOV);
        SetCameraFov(m_fovAdder);
        return true;
    }
    if (input.getKey(kiln::Key::Right)) {
        m_fovAdder = m_initFOV;
        SetCameraFov(m_initFOV);
        return true;
    }
    const bool tiltDown = input.getKey(kiln::Key::M);
    if (tiltDown || input.getKey(kiln::Key::K)) {
        const float degrees = (tiltDown ? kKeyRate : -kKeyRate) * dt;
        node().setRotation(node().rotation() * kiln::quatFromEuler(glm::vec3(degrees, 0.0f, 0.0f)));
        return true;
    }
    return false;
}

void CameraFollow::ProcessZoomm() {
    if (m_dontTurnZoom || !m_target) return;
    const float dt = engine().time().deltaTime;
    // With the default speed of 10 this comes to 5 degrees, or 5 metres of shift, per second.
    const float rate = speedOfCameraZoom * 0.5f * dt;
    float wantedYaw = m_initialRotation.y;
    switch (HeadingAt(m_target->eulerAngles().y)) {
        case Heading::RightTurn:
            AutoAdjustOffsetsHorizontalRight();
            // m_movingFOV starts at 0, so the clamp lifts it to the lower bound on the first pass.
            m_movingFOV = std::clamp(m_movingFOV + rate, m_initFOV, m_maxFOV);
            m_distanceXAdjuster = std::clamp(m_distanceXAdjuster - rate, -5.0f, 5.0f);
            wantedYaw = 12.0f;
            break;
        case Heading::LeftTurn:
            AutoAdjustOffsetsHorizontalLeft();
            m_movingFOV = std::clamp(m_movingFOV + rate, m_initFOV, m_maxFOV);
            m_distanceXAdjuster =
                std::clamp(m_distanceXAdjuster + rate, -maxDistanceXAdjuster, 5.0f);
            wantedYaw = 328.0f;
            break;
        case Heading::Straight:
            AutoAdjustOffsetsVertical();
            // Straight running settles 5 degrees above m_initFOV.
            m_movingFOV = std::clamp(m_movingFOV - rate, m_initFOV + 5.0f, m_maxFOV);
            // Takes off a share of what is left: at speed 10 and 0.02 s a shift of 5 drops to 4,
            // then 3.2. The clamp to 1 keeps a long frame from swinging past zero.
            m_distanceXAdjuster -=
                m_distanceXAdjuster * std::clamp(speedOfCameraZoom * dt, 0.0f, 1.0f);
            break;
    }
    SetCameraFov(m_movingFOV);

    // The shorter way round: from 350 to 12 through 0, not back through 180.
    float turn = std::fmod(wantedYaw - m_currentRotation.y, 360.0f);
    // From 12 to 328 the difference of 316 is over 180 and becomes -44. The stored yaw is never
    // wrapped and may leave 0 to 360, which the fmod absorbs.
    if (turn < 0.0f) turn += 360.0f;
    if (turn > 180.0f) turn -= 360.0f;
    m_currentRotation.y += turn * std::clamp(6.0f * dt, 0.0f, 1.0f);
    node().setEulerAngles(m_currentRotation);
}

void CameraFollow::SetCameraFov(float p_fov) {
    m_camera->fieldOfView = p_fov;
}
