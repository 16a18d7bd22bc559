/*
 * Pushes a released ball along the camera's forward axis while m_isRolling is set, at the rate
 * held in m_factorSpeedMultiplier. IncreaseVelocityDoubled gives the release impulse and sets
 * both; game events later set the rate, end the push or change the ball's layer. The methods that
 * touch the body or the collider rely on Awake having found them.
 */
#include "game/ball/colorful_ball.h"

#include "game/ball/hp_visual_handler.h"
#include "game/camera/camera_manager.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "kiln/assets/project_settings.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/rigidbody.h"

ColorfulBall::ColorfulBall()
    : m_subscriptions(this,
                      {
                          {BreakableGlass::onBreakChain, &ColorfulBall::IncreaseVelocity},
                          {FinishLine::onReachedFinishLine, &ColorfulBall::ChangeLayerToDefault},
                          {HPVisualHandler::onDead, &ColorfulBall::ChangeLayerToDefault},
                          {GumballMachine::onDone, &ColorfulBall::StopRolling},
                          {BreakableGlass::onGameOver, &ColorfulBall::StopRolling},
                      }) {}

void ColorfulBall::describe(kiln::TypeBuilder<ColorfulBall>& type) {
    type.field("releaseUpImpulse", &ColorfulBall::releaseUpImpulse)
        .field("releaseForwardImpulse", &ColorfulBall::releaseForwardImpulse)
        .field("rollingAcceleration", &ColorfulBall::rollingAcceleration)
        .method("StayInsideGumballMachine", &ColorfulBall::StayInsideGumballMachine)
        .method("DisablePhysics", &ColorfulBall::DisablePhysics)
        .method("PrepareForRollingChains", &ColorfulBall::PrepareForRollingChains)
        .method("StartRolling", &ColorfulBall::StartRolling)
        .method("StopRolling", &ColorfulBall::StopRolling)
        .method("IncreaseVelocity", &ColorfulBall::IncreaseVelocity)
        .method("IncreaseVelocityDoubled", &ColorfulBall::IncreaseVelocityDoubled);
}

void ColorfulBall::Awake() {
    // The object must carry both a body and a collider: the methods below use them without a
    // check.
    m_rigidBody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    m_collider = kiln::Ref<kiln::Collider>(gameObject().getComponent<kiln::Collider>());
}

void ColorfulBall::FixedUpdate() {
    if (!m_isRolling) return;
    // The camera turns as the balls roll through the focus cameras, so the axis is read anew
    // every step.
    const glm::vec3 forward = CameraManager::Instance->LocalForward();
    // VelocityChange leaves the mass out, so the rate is a true acceleration: at 10 m/s² and a
    // step of 0.02 s the ball gains 0.2 m/s per step.
    m_rigidBody->addForce(forward * m_factorSpeedMultiplier * engine().time().fixedDeltaTime,
                          kiln::ForceMode::VelocityChange);
}

void ColorfulBall::StayInsideGumballMachine() {
    m_isRolling = false;
    m_rigidBody->sleep();
    m_rigidBody->setVelocity(glm::vec3(0.0f));
    // Undoes DisablePhysics, which turned the collider off.
    m_collider->setEnabled(true);
}

void ColorfulBall::DisablePhysics() {
    m_rigidBody->sleep();
    m_collider->setEnabled(false);
}

// Clears the motion the ball had inside the glass, so that the impulse InsideBallHandler gives
// right afterwards starts each ball from rest.
void ColorfulBall::PrepareForRollingChains() {
    m_rigidBody->setVelocity(glm::vec3(0.0f));
}

void ColorfulBall::StartRolling() {
    // Sets the flag alone: the rate stays 0, and the ball gets no push, until one of the
    // IncreaseVelocity methods has set it.
    m_isRolling = true;
}

// Ends the push but not the motion: the velocity is left alone, so the ball rolls out by itself.
void ColorfulBall::StopRolling() {
    m_isRolling = false;
}

void ColorfulBall::IncreaseVelocity() {
    // Assigned, not added, so several broken panels in a row do not raise the rate further.
    m_factorSpeedMultiplier = rollingAcceleration;
}

void ColorfulBall::IncreaseVelocityDoubled() {
    // Only z of the axis is used, and its sign sets the direction: with releaseForwardImpulse 4
    // and forward.z 0.5 the forward part is 2, while the upward part stays releaseUpImpulse.
    const glm::vec3 forward = CameraManager::Instance->LocalForward();
    // Straight out along the track: the sideways part of the camera's axis is left out.
    m_rigidBody->addForce(glm::vec3(0.0f, releaseUpImpulse, releaseForwardImpulse * forward.z),
                          kiln::ForceMode::Impulse);
    m_isRolling = true;
    m_factorSpeedMultiplier = rollingAcceleration;
}

void ColorfulBall::ChangeLayerToDefault() {
    const int water = gameObject().engine().project().layerIndex("Water");
    // Checked before setLayer, so a project without the layer leaves the ball on its old one.
    if (water < 0) throw kiln::CallbackError("the project has no physics layer \"Water\"");
    gameObject().setLayer(water);
}
