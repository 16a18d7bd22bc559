/*
 * Restarts the level from a click, guarded by two flags that OnEnable clears: m_armed, which
 * Update sets once the button is not held, and m_isDecided, which a level result sets.
 * RestartLevel goes ahead only when armed and undecided; it then marks the level decided itself,
 * runs the bound calls and hands over to GameManager. The button's interactable state follows
 * m_isDecided through offer.
 */
#include "game/ui/ingame/restart_level_button.h"

#include <string>

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/ui_fields.h"
// button.h needs the graphic's definition for its inline setter.
#include "kiln/ui/graphic.h"

RestartLevelButton::RestartLevelButton()
    : m_subscriptions(
          this, {
                    {GumballMachine::onDone, &RestartLevelButton::OnLevelDecided},
                    {FinishLine::onReachedFinishLine, &RestartLevelButton::OnLevelDecided},
                    {FinishLine::onReachedFinishLineEmpty, &RestartLevelButton::OnLevelDecided},
                    {BreakableGlass::onGameOver, &RestartLevelButton::OnLevelDecided},
                    {PlayerData::onPlayerReduceHP, &RestartLevelButton::OnPlayerHP},
                }) {}

void RestartLevelButton::describe(kiln::TypeBuilder<RestartLevelButton>& type) {
    type.field("onRestart", &RestartLevelButton::onRestart)
        .method("RestartLevel", &RestartLevelButton::RestartLevel);
}

// The HUD shows again only once a new level has started, so enabling starts afresh.
void RestartLevelButton::OnEnable() {
    m_armed = false;
    m_isDecided = false;
    offer(true);
}

void RestartLevelButton::Update() {
    // Without a Button on this object m_armed stays false, and RestartLevel then does nothing.
    const auto* button = gameObject().getComponent<kiln::ui::Button>();
    if (button && !button->pressed()) m_armed = true;
}

void RestartLevelButton::OnLevelDecided() {
    m_isDecided = true;
    offer(false);
}

void RestartLevelButton::OnPlayerHP(int p_currentHP) {
    // A hit that leaves 1 hit point keeps the restart on offer; one that leaves 0 or less
    // withdraws it.
    if (p_currentHP <= 0) OnLevelDecided();
}

void RestartLevelButton::offer(bool p_offered) {
    if (auto* button = gameObject().getComponent<kiln::ui::Button>()) {
        button->setInteractable(p_offered);
    }
}

void RestartLevelButton::RestartLevel() {
    if (!m_armed || m_isDecided) return;
    OnLevelDecided();  // one restart per level
    // The loop walks a copy, so a bound call that changes onRestart cannot disturb it.
    const std::vector<kiln::ui::MethodCall> calls = onRestart;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // The text names the entry by its position, so the first call is "onRestart[0]".
        calls[i].invoke(*this, "onRestart[" + std::to_string(i) + "]");
    }
    GameManager::instance(engine())->RestartLevel();
}
