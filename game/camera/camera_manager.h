// CameraManager: decides which virtual camera frames the game. It owns the four camera states,
// switches between them with the brain's blends, records the state the last finished transition
// reached, and offers the small camera services (view direction, shake, lens, framing, targets,
// stacking). `Instance` is the manager that came first.
#pragma once

#include <functional>
#include <map>

#include "game/camera/camera_state.h"
#include "game/camera/transform_data.h"
#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/render/camera.h"
#include "kiln/vcam/camera_blend.h"
#include "kiln/vcam/camera_brain.h"
#include "kiln/vcam/impulse_source.h"
#include "kiln/vcam/virtual_camera.h"

class CameraManager : public kiln::Component {
public:
    using Callback = std::function<void()>;

    // The designer's four state cameras and the tables built from them.
    struct CamStates {
        kiln::Ref<kiln::VirtualCamera> mainVCam;
        kiln::Ref<kiln::VirtualCamera> deadVCam;
        kiln::Ref<kiln::VirtualCamera> mainMenuVCam;
        kiln::Ref<kiln::VirtualCamera> rampcam;
        std::map<CameraState, kiln::Ref<kiln::VirtualCamera>> vCams;
        std::map<CameraState, TransformData> initTransforms;

        void RegisterCams();
    };

    static void describe(kiln::TypeBuilder<CameraManager>& type);

    // The first manager created; a later one destroys its object.
    static inline kiln::Ref<CameraManager> Instance;

    kiln::Ref<kiln::CameraBrain> m_cameraBrain;
    kiln::Ref<kiln::Camera> m_mainCam;
    CamStates m_camStates;
    kiln::Ref<kiln::ImpulseSource> m_shakeSource;

    // The world forward direction of the active virtual camera.
    glm::vec3 LocalForward() const;
    CameraState currentCamState() const { return m_currentCamState; }
    kiln::VirtualCamera* ActiveCam() const { return m_activeVCam.get(); }
    kiln::Camera* MainCam();

    void TransitionCamera(CameraState p_camState, kiln::BlendStyle p_blend, float p_blendTime,
                          Callback p_onComplete = {});
    void SwitchCamera(kiln::Ref<kiln::VirtualCamera> p_vcam, kiln::BlendStyle p_blend,
                      float p_blendTime, Callback p_onComplete = {});
    kiln::VirtualCamera* GetCamStateVCam(CameraState p_camState);
    void ResetToDefaultMainCam();
    void ResetActiveCam();
    void SwitchToRampCam();
    void SwitchToMainCam();
    void DoCameraShake();
    void AddCameraToStack(kiln::Camera& p_camera);
    void ResetCameraTransform(CameraState p_camState);
    void SetCamTransform(CameraState p_camState, const kiln::SceneNode& p_source);
    void MoveCameraGradually(CameraState p_camState, const kiln::SceneNode& p_destination,
                             float p_time, Callback p_onDone = {});
    void AdjustFOVGradually(CameraState p_camState, float p_amount, float p_speed);
    void SetCamFOV(CameraState p_camState, float p_fov);
    void SetCamFramerDistance(CameraState p_camState, float p_dist);
    void SetCamClippingPlanes(CameraState p_camState, float p_nearPlane, float p_farPlane);
    void SetFollowTarget(CameraState p_camState, kiln::SceneNode& p_transform);
    void SetFollowTarget(CameraState p_camState, kiln::SceneNode& p_transform,
                         glm::vec3 p_followOffset, glm::vec3 p_followRotOffset,
                         float p_camDistance);
    void SetLookAtTarget(CameraState p_camState, kiln::SceneNode& p_transform);
    void ClearTargets(CameraState p_camState);
    void ClearFollowTarget(CameraState p_camState);
    void ClearLookAtTarget(CameraState p_camState);

    void Awake() override;
    void Start() override;

private:
    kiln::Task WaitThen(float p_seconds, Callback p_onComplete);
    kiln::Task AdjustFOV(kiln::Ref<kiln::VirtualCamera> p_vCam, float p_amount, float p_speed);
    kiln::VirtualCamera& stateCamera(CameraState p_camState);
    kiln::FramingBody& framingOf(CameraState p_camState);

    CameraState m_currentCamState = CameraState::Main;
    kiln::Ref<kiln::VirtualCamera> m_activeVCam;
};
