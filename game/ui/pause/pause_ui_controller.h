// PauseUIController: the pause screen, and the answer to the phone's back key (Escape on a
// desktop). The key first backs out of the topmost open screen that has a BackKeyButton (settings
// closes, the level select closes, the pause screen resumes); with none open it opens the pause
// screen while a level is played: from the tap that starts it until its result is decided (the
// same moments that take the HUD's restart away) or the level is left. The pause screen holds
// game time (the engine's Game pause hold) until resume or restart.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/pause/pause_ui_model.h"
#include "game/ui/pause/pause_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/template_ref.h"

namespace kiln {
class SceneNode;
}  // namespace kiln

namespace Vantorel {

class PauseUIController : public MVCUIController, public PauseUIView::IListener {
public:
    PauseUIController();

    static void describe(kiln::TypeBuilder<PauseUIController>& type);

    void InstantiateUI() override;
    // Shows the pause screen on top and stops game time. Only while a level is played: otherwise
    // one log line and nothing changes.
    void OpenPause();
    // Hides the screen and lets game time run again.
    void OnClickResume() override;
    // The restart button's own RestartLevelButton restarts the level right after this; here the
    // screen hides and game time runs again, so that the fade out can play.
    void OnClickRestart() override;
    // A level is being played and its result is not decided yet.
    bool CanPause() const { return m_inPlay; }

    void Start() override;
    // Reads the back key.
    void Update() override;
    // Never leaves the game frozen behind a screen that is gone.
    void OnDisable() override;

private:
    void Resume();
    void OnGameStarted();
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnLevelDecided();
    void OnPlayerHP(int p_currentHP);

    kiln::TemplateRef<PauseUIModel> m_pauseUIModel;
    kiln::Ref<PauseUIView> m_pauseUIView;
    bool m_inPlay = false;

    kiln::Subscriptions m_subscriptions;
};

}  // namespace Vantorel
