/*
 * Turns the pause screen's button calls into the model's own events, so that listeners need not
 * know the buttons.
 */
#include "game/ui/pause/pause_ui_model.h"

#include "kiln/core/type_registry.h"

// The link names the btnResume field rather than a button, since no button is assigned yet while
// the constructor runs.
PauseUIModel::PauseUIModel()
    : m_subscriptions(this, {
                                {&PauseUIModel::btnResume, &kiln::ui::Button::onClick,
                                 &PauseUIModel::ClickResume},
                            }) {}

void PauseUIModel::describe(kiln::TypeBuilder<PauseUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnResume", &PauseUIModel::btnResume)
        .field("btnRestart", &PauseUIModel::btnRestart)
        .field("btnSettings", &PauseUIModel::btnSettings)
        .method("OnClickRestart", &PauseUIModel::OnClickRestart);
}

void PauseUIModel::ClickResume() {
    onClickResume.raise();
}

void PauseUIModel::OnClickRestart() {
    // Reached through the name registered in describe, which has to stay as the template's bound
    // calls spell it.
    onClickRestart.raise();
}
