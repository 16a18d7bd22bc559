/*
 * Polls the height every frame and deals deadly fall damage once; a flag shared with the two event
 * handlers blocks repeats until the next level load.
 */
#include "game/level/free_fall_checker.h"

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"

void FreeFallChecker::describe(kiln::TypeBuilder<FreeFallChecker>& type) {
    type.field("yLimit", &FreeFallChecker::yLimit);
}

FreeFallChecker::FreeFallChecker()
    : m_subscriptions(this, {{Level::onLevelLoaded, &FreeFallChecker::ResetValues},
                             {PlayerData::onPlayerReduceHP, &FreeFallChecker::OnBallDamaged}}) {}

void FreeFallChecker::Update() {
    if (node().position().y > yLimit || m_isDead) return;
    m_isDead = true;
    PlayerData::DoFallDamage(PlayerData::kDeadlyDamage);
}

void FreeFallChecker::ResetValues(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    m_isDead = false;
}

void FreeFallChecker::OnBallDamaged(int p_newHP) {
    // A death from other damage sets the flag too, so a dead ball that then drops past yLimit is
    // not killed again.
    if (p_newHP <= 0) m_isDead = true;
}
