/*
 * Ties a glass piece's physics to its enabled state: enabling releases it, disabling freezes it,
 * and a level load restores only its pose.
 */
#include "game/ball/shattered_glass_piece.h"

#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/rigidbody.h"

ShatteredGlassPiece::ShatteredGlassPiece()
    : m_subscriptions(this, {
                                {Level::onLevelLoaded, &ShatteredGlassPiece::OnLevelLoaded},
                            }) {}

void ShatteredGlassPiece::Awake() {
    m_rigidbody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    m_collider = kiln::Ref<kiln::Collider>(gameObject().getComponent<kiln::Collider>());
    // Freeze uses both references, so they are fetched first; it also stops the body from drifting
    // before the pose is recorded.
    Freeze();
    m_initPos = node().localPosition();
    m_initRot = node().localEulerAngles();
}

void ShatteredGlassPiece::OnEnable() {
    Release();
}

void ShatteredGlassPiece::OnDisable() {
    Freeze();
}

void ShatteredGlassPiece::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    // The pose is local, so the piece returns to its place in the copy wherever the ball now
    // stands.
    node().setLocalPosition(m_initPos);
    node().setLocalEulerAngles(m_initRot);
}

void ShatteredGlassPiece::Freeze() {
    m_rigidbody->setKinematic(true);
    m_collider->setEnabled(false);
}

void ShatteredGlassPiece::Release() {
    m_rigidbody->setKinematic(false);
    m_collider->setEnabled(true);
}
