#include "game/ui/main_menu/tutorial_on_game_start.h"

#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/core/type_registry.h"

void TutorialOnGameStart::describe(kiln::TypeBuilder<TutorialOnGameStart>& type) {
    type.field("controller", &TutorialOnGameStart::controller)
        .field("duration", &TutorialOnGameStart::duration);
}

void TutorialOnGameStart::OnEnable() {
    Vantorel::MainMenuUIController::onGameStarted.add(this, &TutorialOnGameStart::OnGameStarted);
}

void TutorialOnGameStart::OnDisable() {
    Vantorel::MainMenuUIController::onGameStarted.remove(this, &TutorialOnGameStart::OnGameStarted);
}

void TutorialOnGameStart::OnGameStarted() {
    Vantorel::MVCUIController::PlayTutorial(*controller, duration);
}
