#include "game/ball/orbel_controller.h"

#include <algorithm>
#include <string>

#include "game/ball/ball_grounder.h"
#include "game/ball/gesture_controller.h"
#include "game/ball/inside_ball_handler.h"
#include "game/camera/camera_manager.h"
#include "game/camera/hard_follow.h"
#include "game/core/log_format.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/physics_material_field.h"

namespace {

constexpr float kBlendSeconds = 0.5f;
constexpr float kRampFallPerSecond = 30.0f;
constexpr float kThrowBackImpulse = 10.0f;
constexpr float kHitFXSeconds = 1.0f;
constexpr float kResumeAfterThrowBackSeconds = 1.0f;

// A bound the designer set negative must not turn into undefined behaviour: min over max keeps
// the result defined whatever the limit.
float bound(float value, float limit) {
    return std::min(std::max(value, -limit), limit);
}

float meanOf(glm::vec3 velocity) {
    return (velocity.x + velocity.y + velocity.z) / 3.0f;
}

}  // namespace

OrbelController::OrbelController()
    : m_subscriptions(this, {
                                {Orbel::GestureController::onSwipe, &OrbelController::OnSwipe},
                                {PlayerData::onPlayerReduceHP, &OrbelController::OnBallHPAdjusted},
                                {Level::onLevelLoaded, &OrbelController::OnLevelLoaded},
                                {Vantorel::MainMenuUIController::onGameStarted,
                                 &OrbelController::OnGameStarted},
                            }) {}

void OrbelController::describe(kiln::TypeBuilder<OrbelController>& type) {
    type.field("goVFXBallHit", &OrbelController::goVFXBallHit)
        .field("hitSparksVFX", &OrbelController::hitSparksVFX)
        .field("waterPhyMat", &OrbelController::waterPhyMat)
        .field("normalPhyMat", &OrbelController::normalPhyMat)
        .field("insideBallHandler", &OrbelController::insideBallHandler)
        .field("velocityLimit", &OrbelController::velocityLimit)
        .field("speedDamageMeans", &OrbelController::speedDamageMeans)
        .field("slowWallMean", &OrbelController::slowWallMean)
        .field("ballGrounder", &OrbelController::ballGrounder)
        .method("HideHitFX", &OrbelController::HideHitFX)
        .method("ResumeRigidbody", &OrbelController::ResumeRigidbody);
}

void OrbelController::Awake() {
    m_rigidbody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    m_collider = kiln::Ref<kiln::Collider>(gameObject().getComponent<kiln::Collider>());
    kiln::SceneNode* parent = node().parent();
    m_initialParent = kiln::Ref<kiln::SceneNode>(parent ? parent->parent() : nullptr);
    m_isPaused = true;
}

void OrbelController::OnDestroy() {
    ReleasePlayerListeners();
}

void OrbelController::HoldPlayerListeners() {
    // Every level start resets the player's state, but the coin and obstacle listeners are
    // registered only when no ball holds them yet: a ball that lives through several level
    // starts, or a new level's ball that starts before the old one is gone, must not make one
    // coin count twice.
    const bool alreadyRegistered = static_cast<bool>(s_listenerHolder);
    PlayerData::Initialize(alreadyRegistered);
    s_listenerHolder = kiln::Ref<OrbelController>(this);
}

void OrbelController::ReleasePlayerListeners() {
    // Only the holder unregisters, so an old ball destroyed after the new one took over does
    // not take the new ball's listeners away.
    if (s_listenerHolder.get() != this) return;
    PlayerData::Uninitialize();
    s_listenerHolder.reset();
}

void OrbelController::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    m_startSwipe = false;
    HoldPlayerListeners();
    m_collider->setEnabled(false);
    StopRigidbody();
    kiln::log::progress(kiln::LogLevel::Error, "LOADED");
    m_isPaused = true;
    m_collider->setEnabled(true);

    kiln::SceneNode& parentNode = *kiln::Ref<kiln::SceneNode>(node().parent());
    parentNode.setPosition(p_startingPos.position());
    parentNode.setEulerAngles(p_startingPos.eulerAngles());
    node().setLocalPosition(glm::vec3(0.0f));
    node().setLocalEulerAngles(glm::vec3(0.0f));
    m_isDead = false;
    CameraManager::Instance->TransitionCamera(CameraState::MainMenuCam, kiln::BlendStyle::EaseIn,
                                              kBlendSeconds);
}

void OrbelController::OnGameStarted() {
    m_isPaused = false;
}

void OrbelController::OnSwipe(float x, float y) {
    // While game time stands still (the pause screen, the app in the background) a push would
    // wait in the body and throw the ball on resume.
    if (m_isPaused || m_isDead || engine().paused()) return;
    if (!m_startSwipe) {
        m_startSwipe = true;
        ResumeRigidbody();
    }
    const float dt = engine().time().fixedDeltaTime;
    // A finger moving right (negative x) pushes along the camera's right axis, one moving up the
    // screen (negative y) along its forward axis. The local y of -1 turns with the camera, so a
    // pitched camera adds a small pull towards itself; its world height is replaced below.
    const glm::vec3 local(-dt * x, -1.0f, -dt * y);
    const kiln::Ref<kiln::VirtualCamera> camera(CameraManager::Instance->ActiveCam());
    const glm::vec3 world = camera->node().transformDirection(local);
    m_rigidbody->addForce({world.x, -1.0f, world.z}, kiln::ForceMode::VelocityChange);
}

void OrbelController::FixedUpdate() {
    if (m_isDead || m_isPaused || !m_startSwipe) return;
    kiln::Rigidbody& body = *m_rigidbody;
    const glm::vec3 velocity = body.velocity();
    const float dt = engine().time().fixedDeltaTime;
    CameraManager& cameras = *CameraManager::Instance;

    const float x = bound(velocity.x, velocityLimit);
    float y = 0.0f;
    if (ballGrounder->IsRampBelow()) {
        // Over a ramp the controller keeps its own vertical velocity, growing downwards every
        // step whatever gravity and the contacts made of the body's.
        y = m_currentvel.y - kRampFallPerSecond * dt;
        if (cameras.currentCamState() != CameraState::RampCam) {
            cameras.TransitionCamera(CameraState::RampCam, kiln::BlendStyle::EaseIn, kBlendSeconds);
        }
    } else {
        y = bound(velocity.y, velocityLimit);
        if (cameras.currentCamState() != CameraState::Main) {
            cameras.TransitionCamera(CameraState::Main, kiln::BlendStyle::EaseIn, kBlendSeconds);
        }
    }
    const float z = bound(velocity.z, velocityLimit);
    m_currentvel = {x, y, z};
    body.setVelocity(m_currentvel);
}

int OrbelController::BallCount() const {
    return insideBallHandler->BallCount();
}

float OrbelController::GetVelocityDamage() const {
    const float mean = meanOf(m_currentvel);
    if (mean < speedDamageMeans[0]) return 0.0f;
    if (mean <= speedDamageMeans[1]) return 1.0f;
    if (mean <= speedDamageMeans[2]) return 2.0f;
    if (mean <= speedDamageMeans[3]) return 3.0f;
    return 0.0f;
}

bool OrbelController::GetWallVelocityThreshold() const {
    const float mean = meanOf(m_currentvel);
    kiln::log::progress(kiln::LogLevel::Error, "Ave velocity: " + generalFormat(mean));
    return mean <= slowWallMean;
}

void OrbelController::ShowHitFX(glm::vec3 p_pos) {
    if (hitSparksVFX != VFXDisplayer::PoolType::NONE) {
        VFXDisplayer::DisplayVFX(engine(), hitSparksVFX, p_pos, 0.0f);
    }
    kiln::SceneObject& effect = *goVFXBallHit;
    effect.setActive(true);
    effect.node().setPosition(p_pos);
    invoke("HideHitFX", kHitFXSeconds);
}

void OrbelController::HideHitFX() {
    goVFXBallHit->setActive(false);
}

void OrbelController::StopRigidbody() {
    kiln::Rigidbody& body = *m_rigidbody;
    body.sleep();
    body.setVelocity(glm::vec3(0.0f));
    m_isPaused = true;
}

void OrbelController::ResumeRigidbody() {
    kiln::Rigidbody& body = *m_rigidbody;
    body.setKinematic(false);
    m_collider->setTrigger(false);
    body.setUseGravity(true);
    m_isPaused = false;
    body.setConstraints(kiln::FreezeNone);
}

void OrbelController::MoveBack(glm::vec3 p_reverseForwardOfObstacle) {
    (void)p_reverseForwardOfObstacle;
    if (m_isDead) return;
    m_rigidbody->addForce(node().forward() * kThrowBackImpulse, kiln::ForceMode::Impulse);
    invoke("ResumeRigidbody", kResumeAfterThrowBackSeconds);
}

void OrbelController::KillRigidbody() {
    m_isPaused = true;
    m_isDead = true;
    m_currentvel = glm::vec3(0.0f);
    kiln::Rigidbody& body = *m_rigidbody;
    body.setVelocity(glm::vec3(0.0f));
    body.setUseGravity(false);
    body.setKinematic(true);
    m_collider->setTrigger(true);
    body.setConstraints(kiln::FreezeAll);
}

void OrbelController::BreakOuterBallForWin(glm::vec3 p_ballsInitPos) {
    KillRigidbody();
    onBreakBall.raise(p_ballsInitPos);
}

void OrbelController::EnterWater() {
    kiln::Rigidbody& body = *m_rigidbody;
    body.sleep();
    body.setVelocity(glm::vec3(0.0f));
    m_collider->setMaterial(waterPhyMat);
    HardFollow::DontFollowRot = true;
}

void OrbelController::ExitWater() {
    m_rigidbody->setMass(1.0f);
    m_collider->setMaterial(normalPhyMat);
    HardFollow::DontFollowRot = false;
}

void OrbelController::ReturnToParent() {
    kiln::SceneNode& parentNode = *kiln::Ref<kiln::SceneNode>(node().parent());
    parentNode.setParent(&*m_initialParent, true);
}

void OrbelController::OnBallHPAdjusted(int p_newHP) {
    if (p_newHP > 0) return;
    m_isDead = true;
    kiln::log::progress(kiln::LogLevel::Error, "GAME OVER HP: " + std::to_string(p_newHP));
    StopRigidbody();
    // No further hits or coins are counted for a dead ball.
    ReleasePlayerListeners();
    KillRigidbody();
}
