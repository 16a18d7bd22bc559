/*
 * Turns a touch by the ball into a hit. Trigger and collision callbacks both lead to OnContact,
 * which drops contacts during a pause, before the level has loaded, or from objects without an
 * OrbelController; the rest go to the virtual ProcessCollision. That method reports the damage,
 * shows the effect and then applies the reactions switched on for this obstacle.
 */
#include "game/level/obstacle.h"

#include "game/ball/orbel_controller.h"
#include "game/camera/camera_manager.h"
#include "game/core/log_format.h"
#include "kiln/base/log.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/collision.h"
#include "kiln/physics/rigidbody.h"

namespace {
constexpr float kHitPauseSeconds = 1.5f;
constexpr float kPushPerForwardSpeed = 150.0f;
}  // namespace

void Obstacle::describe(kiln::TypeBuilder<Obstacle>& type) {
    type.field("movePlayerBack", &Obstacle::movePlayerBack)
        .field("damage", &Obstacle::damage)
        .field("pauseOnHit", &Obstacle::pauseOnHit)
        .field("isOnPause", &Obstacle::isOnPause)
        .field("canBePushedForced", &Obstacle::canBePushedForced)
        .method("EnableHit", &Obstacle::EnableHit)
        .method("DisableHit", &Obstacle::DisableHit);
}

void Obstacle::Awake() {
    m_rigidBody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
}

void Obstacle::OnEnable() {
    // An obstacle that finds no Level here waits for the event. The flag is not cleared on
    // disabling, so an obstacle switched off and on again stays live.
    const Level* level = gameObject().getComponentInParent<Level>();
    if (level && level->HasLoaded()) m_gameHasStarted = true;
}

void Obstacle::OnLevelLoaded(kiln::SceneNode&) {
    m_gameHasStarted = true;
}

void Obstacle::EnableHit() {
    isOnPause = false;
}

void Obstacle::DisableHit() {
    isOnPause = true;
}

void Obstacle::OnTriggerEnter(kiln::Collider& other) {
    OnContact(other.gameObject());
}

void Obstacle::OnCollisionEnter(const kiln::Collision& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void Obstacle::OnContact(kiln::SceneObject& p_other) {
    if (isOnPause || !m_gameHasStarted) return;
    auto* ball = p_other.getComponent<OrbelController>();
    if (!ball) return;
    ProcessCollision(*ball, false);
}

void Obstacle::ProcessCollision(OrbelController& p_oc, bool p_DontCallEvent) {
    // A speed damage of 2.5 with the default damage of 1 gives 3.5. Read before StopRigidbody
    // below changes the ball's motion.
    const float totalDamage = p_oc.GetVelocityDamage() + damage;
    kiln::log::progress(kiln::LogLevel::Error,
                        "Player damage taken: " + generalFormat(totalDamage));
    if (!p_DontCallEvent) onHitPlayer.raise(p_oc.GetVelocityDamage() + damage);

    p_oc.ShowHitFX(p_oc.node().position());
    if (movePlayerBack) {
        p_oc.StopRigidbody();
        p_oc.MoveBack(node().forward());
        if (pauseOnHit) {
            isOnPause = true;
            // The name must match the one registered in describe, or the pause set above would
            // have no timed end.
            invoke("EnableHit", kHitPauseSeconds);
        }
    }
    if (canBePushedForced) {
        if (!m_rigidBody) {
            kiln::log::error("Obstacle '" + gameObject().name() +
                             "' is to be pushed on a hit but has no Rigidbody of its own");
            return;
        }
        // A z speed of 4 gives a force of 150 * 4 = 600 along the camera's forward; a negative
        // speed reverses it.
        const float ballForwardSpeed = p_oc.RigidBody().velocity().z;
        m_rigidBody->addForce(
            CameraManager::Instance->LocalForward() * kPushPerForwardSpeed * ballForwardSpeed,
            kiln::ForceMode::Force);
    }
}
