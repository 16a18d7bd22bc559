/*
 * Turns a camera state into the virtual camera that frames the game. A transition looks the state
 * up in the tables, SwitchCamera hands the brain a blend and shifts the priorities, and the state
 * is recorded once the blend time is over. The setters that take a state change that camera's
 * lens, pose, framing or targets, whether or not it is the active one. All of this relies on the
 * tables that RegisterCams fills from Awake. The codec at the top loads, copies and locates the
 * designer's references behind those tables.
 */
#include "game/camera/camera_manager.h"

#include <glm/gtc/quaternion.hpp>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/tween.h"

namespace kiln {
// Scene files write the state cameras as { "mainVCam": path, "deadVCam": path,
// "mainMenuVCam": path, "rampcam": path }; the tables are built at run time.
template <>
struct FieldCodec<CameraManager::CamStates> {
    using States = CameraManager::CamStates;
    // Loading, copying and locating all walk this one list. A new state camera needs an entry
    // here, and also in RegisterCams and in the field choice of stateCamera.
    static constexpr std::pair<const char*, Ref<VirtualCamera> States::*> kFields[] = {
        {"mainVCam", &States::mainVCam},
        {"deadVCam", &States::deadVCam},
        {"mainMenuVCam", &States::mainMenuVCam},
        {"rampcam", &States::rampcam}};

    // A key missing from the object leaves its camera reference as it was.
    static void load(States& out, const Json& json, LoadContext& context) {
        if (!json.is_object()) return context.error("expected an object of state cameras");
        for (const auto& [key, value] : json.items()) {
            auto scope = context.at(key);
            bool known = false;
            for (auto [name, member] : kFields) {
                if (key != name) continue;
                known = true;
                FieldCodec<Ref<VirtualCamera>>::load(out.*member, value, context);
            }
            if (!known) context.error("unknown state camera '" + key + "'");
        }
    }
    static void copy(const States& from, States& to, const CopyContext& remap) {
        for (auto [name, member] : kFields) {
            FieldCodec<Ref<VirtualCamera>>::copy(from.*member, to.*member, remap);
        }
    }
    // Tells which field an address belongs to: the address of rampcam gives ".rampcam". Without a
    // match, where is left untouched.
    static bool locate(const States& states, const void* address, std::string& where) {
        for (auto [name, member] : kFields) {
            if (address == &(states.*member)) {
                where = std::string(".") + name;
                return true;
            }
        }
        return false;
    }
};
}  // namespace kiln

using kiln::BlendStyle;
using kiln::Ref;
using kiln::VirtualCamera;

void CameraManager::describe(kiln::TypeBuilder<CameraManager>& type) {
    type.field("m_cameraBrain", &CameraManager::m_cameraBrain)
        .field("m_mainCam", &CameraManager::m_mainCam)
        .field("m_camStates", &CameraManager::m_camStates)
        .field("m_shakeSource", &CameraManager::m_shakeSource)
        .method("ResetToDefaultMainCam", &CameraManager::ResetToDefaultMainCam)
        .method("ResetActiveCam", &CameraManager::ResetActiveCam)
        .method("SwitchToRampCam", &CameraManager::SwitchToRampCam)
        .method("SwitchToMainCam", &CameraManager::SwitchToMainCam)
        .method("DoCameraShake", &CameraManager::DoCameraShake);
}

// The tables hold copies of the references, so swapping one camera for another in a field is not
// seen through them until this runs again. Another run also makes the cameras' present poses the
// ones ResetCameraTransform returns to.
void CameraManager::CamStates::RegisterCams() {
    vCams = {{CameraState::Main, mainVCam},
             {CameraState::DeadCam, deadVCam},
             {CameraState::MainMenuCam, mainMenuVCam},
             {CameraState::RampCam, rampcam}};
    initTransforms.clear();
    for (const auto& [state, camera] : vCams) {
        // An unset state camera gets the empty pose; using it later names the missing field.
        initTransforms.emplace(state, camera ? TransformData(camera->node()) : TransformData());
    }
}

void CameraManager::Awake() {
    if (!Instance) {
        Instance = Ref<CameraManager>(this);
    } else if (Instance.get() != this) {
        gameObject().engine().Destroy(gameObject());
    }
    // Start looks up its first camera in these tables, so they must be filled by then.
    m_camStates.RegisterCams();
}

void CameraManager::Start() {
    TransitionCamera(CameraState::MainMenuCam, BlendStyle::Cut, 0.0f);
}

VirtualCamera& CameraManager::stateCamera(CameraState p_camState) {
    const Ref<VirtualCamera>& camera = m_camStates.vCams[p_camState];
    if (camera) return *camera;
    // Name the designer field that left the state without a camera.
    const Ref<VirtualCamera>* field = p_camState == CameraState::Main      ? &m_camStates.mainVCam
                                      : p_camState == CameraState::DeadCam ? &m_camStates.deadVCam
                                      : p_camState == CameraState::MainMenuCam
                                          ? &m_camStates.mainMenuVCam
                                          : &m_camStates.rampcam;
    return **field;
}

// Throws with the camera object's path when there is no framing body, so callers can write to the
// result without a check.
kiln::FramingBody& CameraManager::framingOf(CameraState p_camState) {
    VirtualCamera& camera = stateCamera(p_camState);
    kiln::FramingBody* body = camera.gameObject().getComponent<kiln::FramingBody>();
    if (!body) {
        throw kiln::CallbackError("camera '" + camera.gameObject().path() +
                                  "' has no framing body");
    }
    return *body;
}

glm::vec3 CameraManager::LocalForward() const {
    return m_activeVCam->node().forward();
}

kiln::Camera* CameraManager::MainCam() {
    if (!m_mainCam) m_mainCam = Ref<kiln::Camera>(kiln::Camera::main(engine()));
    return m_mainCam.get();
}

void CameraManager::SwitchCamera(Ref<VirtualCamera> p_vcam, BlendStyle p_blend, float p_blendTime,
                                 Callback p_onComplete) {
    m_cameraBrain->defaultBlend = {p_blend, p_blendTime};
    // The old camera drops to 8 before the new one rises to 10. In this order a switch to the
    // camera already active still ends at 10; reversed, it would end at 8.
    if (m_activeVCam) m_activeVCam->priority = 8;
    p_vcam->priority = 10;
    m_activeVCam = p_vcam;
    if (p_blend == BlendStyle::Cut) {
        // A cut runs the callback before this call returns, whatever p_blendTime says.
        if (p_onComplete) p_onComplete();
    } else {
        startTask(WaitThen(p_blendTime, std::move(p_onComplete)));
    }
}

// The callback is taken by value because the coroutine outlives the call that started it; a
// reference could dangle during the wait.
kiln::Task CameraManager::WaitThen(float p_seconds, Callback p_onComplete) {
    co_await kiln::Wait{p_seconds};
    if (p_onComplete) p_onComplete();
}

void CameraManager::TransitionCamera(CameraState p_camState, BlendStyle p_blend, float p_blendTime,
                                     Callback p_onComplete) {
    SwitchCamera(Ref<VirtualCamera>(&stateCamera(p_camState)), p_blend, p_blendTime,
                 [this, p_camState, onComplete = std::move(p_onComplete)] {
                     // The caller's callback comes first, so inside it currentCamState() still
                     // gives the earlier state. With a 0.5 second blend the new state is likewise
                     // recorded only after those 0.5 seconds.
                     if (onComplete) onComplete();
                     m_currentCamState = p_camState;
                 });
}

// Gives null for a state without a camera, where stateCamera would go on to dereference the empty
// designer field.
VirtualCamera* CameraManager::GetCamStateVCam(CameraState p_camState) {
    return m_camStates.vCams[p_camState].get();
}

// Bypasses TransitionCamera, so the recorded state stays as it was; ResetActiveCam cuts to the
// main camera and records Main as well.
void CameraManager::ResetToDefaultMainCam() {
    SwitchCamera(m_camStates.mainVCam, BlendStyle::Cut, 0.0f);
}

void CameraManager::ResetActiveCam() {
    TransitionCamera(CameraState::Main, BlendStyle::Cut, 0.0f);
}

void CameraManager::SwitchToRampCam() {
    if (m_currentCamState != CameraState::RampCam) {
        TransitionCamera(CameraState::RampCam, BlendStyle::EaseIn, 0.5f);
    }
}

void CameraManager::SwitchToMainCam() {
    if (m_currentCamState != CameraState::Main) {
        TransitionCamera(CameraState::Main, BlendStyle::EaseIn, 0.5f);
    }
}

void CameraManager::DoCameraShake() {
    m_shakeSource->generateImpulse();
}

void CameraManager::AddCameraToStack(kiln::Camera& p_camera) {
    m_mainCam->addToStack(p_camera);
}

void CameraManager::ResetCameraTransform(CameraState p_camState) {
    Util::ApplyTransformData(stateCamera(p_camState).node(),
                             m_camStates.initTransforms[p_camState]);
}

void CameraManager::SetCamTransform(CameraState p_camState, const kiln::SceneNode& p_source) {
    kiln::SceneNode& node = stateCamera(p_camState).node();
    node.setPosition(p_source.position());
    node.setRotation(p_source.rotation());
}

void CameraManager::MoveCameraGradually(CameraState p_camState,
                                        const kiln::SceneNode& p_destination, float p_time,
                                        Callback p_onDone) {
    kiln::SceneNode& node = stateCamera(p_camState).node();
    // The destination is read once, here and for the rotation below; if it moves during the tween,
    // the camera still heads for the old pose.
    kiln::tween::move(node, p_destination.position(), p_time);
    // The rotation tween works in the parent's frame; aim it at the destination's world turn.
    const glm::quat parentRotation =
        node.parent() ? node.parent()->rotation() : glm::quat(1, 0, 0, 0);
    // Under a parent turned 90 degrees about y, a destination turned 120 gives a local turn of 30.
    // The callback hangs on this tween alone, which is enough because both run for p_time.
    kiln::tween::rotateLocal(node, glm::inverse(parentRotation) * p_destination.rotation(), p_time)
        .setOnComplete(std::move(p_onDone));
}

void CameraManager::AdjustFOVGradually(CameraState p_camState, float p_amount, float p_speed) {
    startTask(AdjustFOV(Ref<VirtualCamera>(&stateCamera(p_camState)), p_amount, p_speed));
}

// p_amount is the field of view to reach, not a change to add. p_speed is in degrees per second
// and must be above zero, or the loop never arrives. It ends on the first step at or past the
// goal: from 60 to 70 at 35 per second with 0.02 s frames, each step is 0.7 and the fifteenth
// gives 70.5.
kiln::Task CameraManager::AdjustFOV(Ref<VirtualCamera> p_vCam, float p_amount, float p_speed) {
    if (p_amount > p_vCam->lens.fieldOfView) {
        while (p_vCam->lens.fieldOfView < p_amount) {
            p_vCam->lens.fieldOfView += p_speed * engine().time().deltaTime;
            co_await kiln::NextFrame{};
        }
    } else {
        while (p_vCam->lens.fieldOfView > p_amount) {
            p_vCam->lens.fieldOfView -= p_speed * engine().time().deltaTime;
            co_await kiln::NextFrame{};
        }
    }
}

void CameraManager::SetCamFOV(CameraState p_camState, float p_fov) {
    stateCamera(p_camState).lens.fieldOfView = p_fov;
}

void CameraManager::SetCamFramerDistance(CameraState p_camState, float p_dist) {
    framingOf(p_camState).cameraDistance = p_dist;
}

void CameraManager::SetCamClippingPlanes(CameraState p_camState, float p_nearPlane,
                                         float p_farPlane) {
    kiln::Lens& lens = stateCamera(p_camState).lens;
    lens.nearClip = p_nearPlane;
    lens.farClip = p_farPlane;
}

void CameraManager::SetFollowTarget(CameraState p_camState, kiln::SceneNode& p_transform) {
    stateCamera(p_camState).follow = Ref<kiln::SceneNode>(&p_transform);
}

void CameraManager::SetFollowTarget(CameraState p_camState, kiln::SceneNode& p_transform,
                                    glm::vec3 p_followOffset, glm::vec3 p_followRotOffset,
                                    float p_camDistance) {
    // Set before the framing body is looked up, so a camera without one keeps the new target even
    // though the call throws.
    stateCamera(p_camState).follow = Ref<kiln::SceneNode>(&p_transform);
    kiln::FramingBody& body = framingOf(p_camState);
    body.cameraDistance = p_camDistance;
    body.node().setEulerAngles(p_followRotOffset);
    body.trackedObjectOffset = p_followOffset;
}

void CameraManager::SetLookAtTarget(CameraState p_camState, kiln::SceneNode& p_transform) {
    stateCamera(p_camState).lookAt = Ref<kiln::SceneNode>(&p_transform);
}

// The two targets are independent: a new follow target leaves an earlier look-at in place, so both
// are dropped here.
void CameraManager::ClearTargets(CameraState p_camState) {
    ClearFollowTarget(p_camState);
    ClearLookAtTarget(p_camState);
}

void CameraManager::ClearFollowTarget(CameraState p_camState) {
    stateCamera(p_camState).follow.reset();
}

void CameraManager::ClearLookAtTarget(CameraState p_camState) {
    stateCamera(p_camState).lookAt.reset();
}
