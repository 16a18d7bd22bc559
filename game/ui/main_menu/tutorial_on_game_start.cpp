/*
 * Listens to the main menu's static onGameStarted event and answers each raise by asking the
 * chosen screen to play its tutorial. Since the event is static, no reference to the menu
 * controller is needed.
 */
#include "game/ui/main_menu/tutorial_on_game_start.h"

#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/core/type_registry.h"

TutorialOnGameStart::TutorialOnGameStart()
    : m_subscriptions(this, {
                                {Vantorel::MainMenuUIController::onGameStarted,
                                 &TutorialOnGameStart::OnGameStarted},
                            }) {}

void TutorialOnGameStart::describe(kiln::TypeBuilder<TutorialOnGameStart>& type) {
    type.field("controller", &TutorialOnGameStart::controller)
        .field("duration", &TutorialOnGameStart::duration);
}

void TutorialOnGameStart::OnGameStarted() {
    // The controller ref is used unchecked, so it must be set.
    Vantorel::MVCUIController::PlayTutorial(*controller, duration);
}
