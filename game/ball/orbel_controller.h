// OrbelController: drives the player's glass ball. It places the ball at the level's start, keeps
// it still until the game has started and the first swipe arrives, steers it by the swipe steps
// relative to the active camera, bounds its velocity every physics step (with the ramp rule and
// framing), freezes it when the hit points run out, and offers the operations through which the
// track elements act on the ball. Track elements recognise the ball by this component on the
// scene object of the collider that touches them.
//
// Scene set-up: this component sits on the ball's object with its Rigidbody and collider; that
// node's parent (the ball's parent node) is what a level start moves to the starting point, and
// the parent's parent is the ball's home node.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/pools/vfx_displayer.h"
#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/physics_material.h"
#include "kiln/physics/rigidbody.h"

class BallGrounder;
class InsideBallHandler;

class OrbelController : public kiln::Component {
public:
    OrbelController();

    static void describe(kiln::TypeBuilder<OrbelController>& type);

    // Raised when the ball breaks open at the finish line, with the world point from which the
    // coloured balls are released.
    static inline kiln::Event<glm::vec3> onBreakBall;
    // No ball holds PlayerData's listeners any more (part of the game's static reset).
    static void ResetListenerHolder() { s_listenerHolder.reset(); }
    // Shown at the hit position for a second after each hit.
    kiln::Ref<kiln::SceneObject> goVFXBallHit;
    // When set, each hit also throws pooled sparks at the hit position.
    VFXDisplayer::PoolType hitSparksVFX = VFXDisplayer::PoolType::NONE;

private:
    kiln::Ref<kiln::Collider> m_collider;
    kiln::Ref<kiln::Rigidbody> m_rigidbody;
    // While set, swipe steps and the velocity rule are skipped.
    bool m_isPaused = true;
    // While set, swipe steps, the velocity rule and the throw-back are skipped.
    bool m_isDead = false;

public:
    // The collider's surface while the ball floats in water, and once it has left the water.
    kiln::PhysicsMaterial waterPhyMat;
    kiln::PhysicsMaterial normalPhyMat;
    // The keeper of the coloured balls inside this ball.
    kiln::Ref<InsideBallHandler> insideBallHandler;
    // The bound on each velocity component, m/s.
    float velocityLimit = 10.0f;
    // What the speed table reads: the mean of the three velocity components (m/s) at which a hit
    // starts to cost 1, 2 and 3 hit points of speed damage, and above which it costs none again.
    glm::vec4 speedDamageMeans{15.0f, 19.0f, 25.0f, 30.0f};
    // The mean (m/s) at or below which a side wall counts a touch as slow.
    float slowWallMean = 5.0f;

private:
    kiln::Ref<kiln::SceneNode> m_initialParent;

public:
    kiln::Ref<BallGrounder> ballGrounder;

private:
    // The first swipe step of this level has arrived.
    bool m_startSwipe = false;
    // The velocity the last physics step wrote to the body; speed damage and the wall test read
    // it, and over a ramp it carries the vertical velocity from step to step.
    glm::vec3 m_currentvel{0.0f};

public:
    // Fans, platforms and obstacles act on the body through it.
    kiln::Rigidbody& RigidBody() const { return *m_rigidbody; }
    // The number of coloured balls now inside.
    int BallCount() const;

    // Speed damage, 0 to 3, from the mean of the last written velocity's components.
    float GetVelocityDamage() const;
    // Logs the mean velocity; true when it is at most 5 (a side wall lets the ball off lightly).
    bool GetWallVelocityThreshold() const;
    void ShowHitFX(glm::vec3 p_pos);
    void HideHitFX();
    void StopRigidbody();
    void ResumeRigidbody();
    // Throws the ball back along its own forward axis and resumes it a second later; the
    // direction passed in takes no part.
    void MoveBack(glm::vec3 p_reverseForwardOfObstacle);
    // Freezes the ball for good: the death and the win break-open.
    void KillRigidbody();
    void BreakOuterBallForWin(glm::vec3 p_ballsInitPos);
    void EnterWater();
    void ExitWater();
    void ReturnToParent();
    // The death rule: at 0 hit points or less the ball freezes and stops counting hits and coins.
    void OnBallHPAdjusted(int p_newHP);

    void Awake() override;
    // The velocity rule and the ramp or main framing, before the simulation advances.
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnSwipe(float x, float y);
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnGameStarted();
    // PlayerData's coin and obstacle listeners, held by at most one ball at a time and released
    // by the ball that holds them.
    void HoldPlayerListeners();
    void ReleasePlayerListeners();

    // The ball whose level start registered PlayerData's listeners, until it releases them.
    static inline kiln::Ref<OrbelController> s_listenerHolder;

    kiln::Subscriptions m_subscriptions;
};
