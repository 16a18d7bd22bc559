#include "game/level/dead_zone.h"

#include "game/ball/orbel_controller.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"

void DeadZone::describe(kiln::TypeBuilder<DeadZone>& type) {
    (void)type;  // nothing for the designer to set: the trigger volume is the dead zone
}

DeadZone::DeadZone()
    : m_subscriptions(this, {{Level::onLevelLoaded, &DeadZone::OnLevelLoaded},
                             {PlayerData::onPlayerReduceHP, &DeadZone::OnBallDamaged}}) {}

void DeadZone::OnTriggerEnter(kiln::Collider& other) {
    if (!other.gameObject().getComponent<OrbelController>()) return;
    if (IsDead) return;
    // Set before the damage, so that the events raised inside it find the zones already spent.
    IsDead = true;
    PlayerData::DoDirectDamage(PlayerData::kDeadlyDamage);
}

void DeadZone::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    IsDead = false;
}

void DeadZone::OnBallDamaged(int p_newHP) {
    if (p_newHP <= 0) IsDead = true;
}
