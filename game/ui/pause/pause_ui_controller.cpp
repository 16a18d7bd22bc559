/*
 * Opens and closes the pause screen and holds game time while it is up. Game events keep one flag,
 * m_inPlay, which decides whether a pause may open. Start creates the view and subscribes this
 * controller to it, so clicks come back as OnClickResume and OnClickRestart. Both end in Resume,
 * which releases the hold that OpenPause took.
 */
#include "game/ui/pause/pause_ui_controller.h"

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "game/ui/framework/back_key_button.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/input/key.h"

namespace Vantorel {

// Of these handlers only OnGameStarted sets m_inPlay; the others clear it, OnPlayerHP only once
// the hit points are used up.
PauseUIController::PauseUIController()
    : m_subscriptions(
          this, {
                    {MainMenuUIController::onGameStarted, &PauseUIController::OnGameStarted},
                    {Level::onLevelLoaded, &PauseUIController::OnLevelLoaded},
                    {GameManager::onLeavingLevel, &PauseUIController::OnLevelDecided},
                    {GumballMachine::onDone, &PauseUIController::OnLevelDecided},
                    {FinishLine::onReachedFinishLine, &PauseUIController::OnLevelDecided},
                    {FinishLine::onReachedFinishLineEmpty, &PauseUIController::OnLevelDecided},
                    {BreakableGlass::onGameOver, &PauseUIController::OnLevelDecided},
                    {PlayerData::onPlayerReduceHP, &PauseUIController::OnPlayerHP},
                }) {}

void PauseUIController::describe(kiln::TypeBuilder<PauseUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_pauseUIModel", &PauseUIController::m_pauseUIModel)
        .method("OpenPause", &PauseUIController::OpenPause);
}

void PauseUIController::Start() {
    InstantiateUI();
}

void PauseUIController::InstantiateUI() {
    // Keeps the view so that OnDisable can later unsubscribe from it, and ends hidden because the
    // screen opens only on request.
    PauseUIView::Create(_canvas, *m_pauseUIModel, [this](PauseUIView& p_view) {
        m_pauseUIView = kiln::Ref<PauseUIView>(&p_view);
        InitUI(p_view.UIModel(), p_view);
        p_view.Subscribe(*this);
        HideUI();
    });
}

void PauseUIController::Update() {
    if (!engine().input().getKeyDown(kiln::Key::Escape)) return;
    // A press is used once: if an open screen's button took it, the method ends here, so closing a
    // screen does not also open the pause.
    if (BackKeyButton::PressTopmost(engine())) return;
    // OpenPause tests the flag too; testing it here keeps a back press outside play from writing
    // its log line.
    if (m_inPlay) OpenPause();
}

void PauseUIController::OpenPause() {
    if (!m_inPlay) {
        kiln::log::info("pause: no level is being played");
        return;
    }
    ShowUI();
    engine().setPauseHold(kiln::PauseHold::Game, true);
}

void PauseUIController::Resume() {
    // Only the hiding depends on the screen being initialized; the hold is released either way.
    if (isInitialized) HideUI();
    engine().setPauseHold(kiln::PauseHold::Game, false);
}

void PauseUIController::OnClickResume() {
    Resume();
}

void PauseUIController::OnClickRestart() {
    Resume();
}

void PauseUIController::OnDisable() {
    // Released before the view is looked at, so it happens even when no screen was created.
    engine().setPauseHold(kiln::PauseHold::Game, false);
    // A screen that was never created has no one to unsubscribe from.
    if (m_pauseUIView) m_pauseUIView->Unsubscribe(*this);
}

void PauseUIController::OnGameStarted() {
    m_inPlay = true;
}

void PauseUIController::OnLevelLoaded(kiln::SceneNode&) {
    m_inPlay = false;
}

void PauseUIController::OnLevelDecided() {
    m_inPlay = false;
}

void PauseUIController::OnPlayerHP(int p_currentHP) {
    // With 1 hit point left the level stays pausable; at 0 or below it counts as decided.
    if (p_currentHP <= 0) OnLevelDecided();
}

}  // namespace Vantorel
