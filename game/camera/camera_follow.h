// CameraFollow: a follow camera that trails its target at an offset, swings its view towards a
// turn of the target and widens its field of view while the target turns. On a desktop a few
// keys steer it: F stops following, T stops the turn handling, the up and down arrows zoom, the
// right arrow resets the zoom, M and K tilt it. The player's chosen field of view is kept in the
// preference "CameraFov".
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class Camera;
class SceneNode;
}  // namespace kiln

class CameraFollow : public kiln::Component {
public:
    // Which way the target heads, from its yaw in degrees (0 to 360).
    enum class Heading { Straight, RightTurn, LeftTurn };
    // Right turn strictly between 30 and 150, left turn strictly between 210 and 320.
    static Heading HeadingAt(float p_yaw);

    static void describe(kiln::TypeBuilder<CameraFollow>& type);

    kiln::Ref<kiln::SceneNode> m_target;
    // The target's position minus the camera's wanted position, per axis, metres.
    float distanceZ = 0.0f;
    float distanceX = 0.0f;
    float distanceY = 0.0f;
    kiln::Ref<kiln::Camera> m_camera;
    // The field of view at start: the lower bound of zooming.
    float m_initFOV = 0.0f;
    // The field of view the turn handling drives.
    float m_movingFOV = 0.0f;
    // Sideways shift added to the wanted position while turning.
    float m_distanceXAdjuster = 0.0f;
    // Magnitude of the lowest sideways shift allowed in a left turn.
    float maxDistanceXAdjuster = 5.0f;
    float m_maxFOV = 90.0f;
    // False: the node only follows (no camera, no keys, no turn handling).
    bool isCamera = true;
    // Rate of the turn zoom and of the sideways shift, per second.
    float speedOfCameraZoom = 10.0f;
    bool m_dontFollow = false;
    bool m_dontTurnZoom = false;
    // The last field of view set by a key or an upgrade.
    float m_fovAdder = 0.0f;
    glm::vec3 m_initialRotation{0.0f};
    glm::vec3 m_currentRotation{0.0f};
    // The camera's top speed, m/s.
    float movementSpeed = 30.0f;
    // Take the offset set of the current turn into the three distances.
    bool adjustOnTurns = false;
    glm::vec3 horizontalLeftOffset{0.0f};
    glm::vec3 verticalOffset{0.0f};
    glm::vec3 horizontalRightOffset{0.0f};
    // Keep the camera's own x.
    bool dontChangeX = false;

    void InitTarget(kiln::SceneNode* p_transform);
    // Takes the stored "CameraFov" as the zoom's lower bound (34 degrees below the upper), or
    // stores 64 when the player has chosen none.
    void SetFOV();
    // One upgrade step: 5 degrees wider, kept in "CameraFov".
    void AddZoomAfterUpgrade();
    void SetDifference();
    void DisableMe() { m_dontFollow = true; }
    void EnableMe() { m_dontFollow = false; }
    void AutoAdjustOffsetsHorizontalRight();
    void AutoAdjustOffsetsHorizontalLeft();
    void AutoAdjustOffsetsVertical();
    void ProcessZoomm();
    void FollowTarget();

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    // The keys of step 2 to 5; true when one of them took this frame.
    bool HandleKeys();
    void ApplyOffsets(glm::vec3 p_offsets);
    void SetCameraFov(float p_fov);
};
